// One run of the game, from the start or a reset up to the next.
#pragma once

#include <memory>

#include "runtime/interpreter/game.h"
#include "runtime/interpreter/interpreter.h"
#include "runtime/shell/frame_clock.h"

namespace kest {

struct GameRun {
  // Reads the game's data and builds its state. Null, after a message, when it is unusable.
  static std::unique_ptr<GameRun> Start(Session& session, const BasicData& basic, FrameClock& clock);

  GameRun(Session& session, GameData data, FrameClock& frameClock)
      : game(session, std::move(data)), clock(frameClock) {}

  // Sets the scene running. From here on errors reach the error window.
  void Begin();
  // Ends the program, without running any more of this frame's commands.
  void Quit();

  Game game;
  Interpreter interpreter{game};
  FrameClock& clock;
};

}  // namespace kest
