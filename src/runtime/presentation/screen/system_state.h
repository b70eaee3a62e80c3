// The state of a run that no save holds: what the shell, the commands and the windows leave for one another.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/presentation/screen/transition.h"
#include "runtime/world/interpreter_frame.h"

namespace kest {

enum class SceneState { kQuit = -1, kReset, kRunning };

struct TransferTarget {
  int mapId = -1;
  Point position;  // In half tiles.
};

// What the window's title shows. The last two ask for it to be written again, and then turn into the first two.
enum class InformationMode { kTitle = 0, kFrameRate = 1, kRewriteTitle = -10, kRewriteFrameRate = -11 };

enum ChoiceOption : std::uint8_t {
  kChoiceEndsOnLeft = 1 << 0,
  kChoiceEndsOnRight = 1 << 1,
  kChoiceEndsOnRequest = 1 << 2,
};

struct SystemState {
  static constexpr int kMaxChoices = 10;

  // Keeps the cursor inside the window's picture while `mouseLock` and `mouseLockAllowed` hold, and otherwise frees it.
  void ClipMouseCursor() const;

  SceneState sceneState = SceneState::kReset;
  int exitCode = 0;  // Of the process, once the scene has quit.
  bool resetInProgress = false;
  bool transferPending = false;
  TransferTarget pendingTransferTarget;

  // Drawing.
  ScreenTransition transition;
  bool drawingSuppressed = false;
  bool sceneHidden = false;  // Only the transition is drawn.
  bool tileSetChanged = false;
  bool reloadSprites = false;

  bool mouseLock = true;
  bool mouseLockAllowed = false;

  // From the message command to its window.
  std::string pendingMessage;  // Compiled.
  std::optional<FrameOwner> messageWaiter;
  int messageWaitAtCommand = 0;
  bool messageCloseRequest = false;

  // From the choice command to its window.
  std::string pendingChoice;  // Compiled, with a line feed after each choice.
  std::array<std::string, kMaxChoices> choiceTexts;
  std::optional<FrameOwner> choiceWaiter;
  int choiceResultSlot = -1;  // Among the waiter's locals.
  int choiceCount = 0;
  int choiceCancelResult = -1;     // -1 forbids cancelling.
  std::uint8_t choiceOptions = 0;  // ChoiceOption bits.
  bool choiceWithMessage = false;
  bool closeMessageWithChoice = false;
  bool choiceEndRequest = false;

  // What the windows publish each frame.
  bool windowShown = false;
  bool messageOpen = false;
  bool messageAllShown = false;
  int choiceSelection = -1;

  // The frame loop's and the information line's.
  std::array<std::int64_t, 5> frameTraceUs{};  // The newest first.
  std::int64_t drawDurationUs = 0;
  InformationMode informationMode = InformationMode::kTitle;
};

}  // namespace kest
