// Messages and choices. There is one window of each kind, so events take turns at them.
#include <algorithm>
#include <utility>

#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"
#include "runtime/support/clipboard.h"
#include "runtime/support/settings.h"
#include "runtime/support/text_chunks.h"

namespace kest::commands {
namespace {

constexpr int kAsked = 1;

bool WindowsAreFree(const SystemState& system) { return system.pendingMessage.empty() && system.pendingChoice.empty(); }

// It holds 0 until the answer has come.
int* ResultSlot(CommandCall& call) {
  const auto indent = call.InRange(call.command.indent, 0, InterpreterFrame::kLocalCount - 1);
  return indent ? &call.frame.locals[*indent] : nullptr;
}

// False when every choice is empty.
bool PrepareChoiceTexts(CommandCall& call) {
  SystemState& system = call.game.system;
  system.choiceTexts = {};
  for (system.choiceCount = 0; call.HasText(); ++system.choiceCount)
    system.choiceTexts[system.choiceCount] = call.Text();
  if (std::ranges::all_of(system.choiceTexts, &std::string::empty)) return false;
  for (int i = 0; i < system.choiceCount; ++i) system.pendingChoice += system.choiceTexts[i] + '\n';
  return true;
}

}  // namespace

void ShowMessage(CommandCall& call) {
  SystemState& system = call.game.system;
  if (!WindowsAreFree(system)) return call.Repeat();
  system.pendingMessage = call.MessageText();
  if (system.pendingMessage.empty()) return;

  system.messageWaiter = call.frame.owner;
  system.messageWaitAtCommand = call.game.screen.messageWait;
  system.messageCloseRequest = false;
  // A choice that follows at once is shown along with the message, and does the waiting.
  call.frame.waitsForWindow = !call.IsFollowedBy(CommandCode::kChoice);
  if (PlayerSettings().clipBoardUse >= 1 && PlayerSettings().mainTextToClipBoard >= 1) {
    CopyTextToClipboard(CompiledTextToPlain(system.pendingMessage));
  }
}

// The command stays current until it is answered, so an event that was saved meanwhile asks again after the load.
void ShowChoice(CommandCall& call) {
  SystemState& system = call.game.system;
  int* const result = ResultSlot(call);
  if (!result || (call.frame.phase == kAsked && *result != 0)) return;

  const bool withMessage = system.messageWaiter == call.frame.owner && system.pendingChoice.empty();
  if (!withMessage && !WindowsAreFree(system)) return call.Repeat();

  system.choiceCancelResult = call.Clamped(-1, kChoiceInterrupted);
  system.choiceOptions = static_cast<std::uint8_t>(call.Number());
  if (!PrepareChoiceTexts(call)) {
    *result = system.choiceCancelResult + kChoiceResultOffset;
    call.frame.waitsForWindow = withMessage;
    return;
  }
  *result = 0;
  system.choiceWaiter = call.frame.owner;
  system.choiceResultSlot = call.command.indent;
  system.choiceWithMessage = withMessage;
  system.choiceEndRequest = false;
  call.frame.waitsForWindow = true;
  call.Repeat(kAsked);
}

void TestBranch(CommandCall& call) {
  const int* const result = ResultSlot(call);
  if (!result || *result != call.Clamped(-1, kChoiceInterrupted) + kChoiceResultOffset) call.SkipBlock();
}

}  // namespace kest::commands
