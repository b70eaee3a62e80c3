// One run of the game, from the start or a reset up to the next.
#pragma once

#include <memory>
#include <optional>

#include "runtime/interpreter/game.h"
#include "runtime/interpreter/interpreter.h"
#include "runtime/shell/frame_clock.h"
#include "runtime/shell/status_line.h"

namespace kest {

// What the shell's displays and keys remember across resets.
struct ShellSession {
  StatusLine statusLine;
  int picturePage = 0;
  bool windowsKeyWasPressed = false;
};

enum class F11Action { kNone, kSwitchFullScreen, kReloadData };

struct GameRun {
  // Reads the game's data and builds its state, taking databases that the start-up has just read as they are. Null,
  // after a message, when the data is unusable.
  static std::unique_ptr<GameRun> Start(Session& session, ShellSession& shell, const BasicData& basic,
                                        FrameClock& clock, std::optional<Databases> databases = std::nullopt);
  // The same in two halves: the data, and then the images and the compiled commands. Between the two the run can be
  // reached, so that a device lost while its images are made finds them.
  static std::unique_ptr<GameRun> Load(Session& session, ShellSession& shell, const BasicData& basic, FrameClock& clock,
                                       std::optional<Databases> databases = std::nullopt);
  // `pointerShown` is what the run before asked for, or true for the first: the new run's own wish takes over only
  // when it hides the pointer or a command shows it again.
  void Prepare(bool pointerShown = true);

  GameRun(Session& session, ShellSession& shellSession, GameData data, FrameClock& frameClock)
      : game(session, std::move(data)), shell(shellSession), clock(frameClock) {}

  // Sets the scene running. From here on errors reach the error window.
  void Begin();
  // Ends the program, without running any more of this frame's commands.
  void Quit();

  Game game;
  Interpreter interpreter{game};
  ShellSession& shell;
  FrameClock& clock;
  F11Action pendingF11 = F11Action::kNone;
  bool clearScreenAfterLoad = false;
};

}  // namespace kest
