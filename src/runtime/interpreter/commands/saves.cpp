// Saving and loading: the whole game, one variable of a save, or its replay.
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "runtime/catalogue/messages.h"
#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"
#include "runtime/interpreter/save_snapshot.h"
#include "runtime/world/variables.h"

namespace kest::commands {
namespace {

constexpr int kHighestSlot = 9999;

// Reading an argument moves on to the next one, so the handlers here call this before they take
// anything else.
std::optional<int> TakeSlot(CommandCall& call) { return call.InRange(call.Number(), 0, kHighestSlot); }

// Null when the slot was refused or its save could not be read. Either way saveLoadResult is set,
// to 1 for a snapshot and 0 for none, so events can tell how the command went.
std::unique_ptr<SaveSnapshot> ReadSlot(CommandCall& call, std::optional<int> slot) {
  auto snapshot = slot ? call.interpreter.Saves().Read(*slot) : nullptr;
  call.game.screen.saveLoadResult = snapshot != nullptr;
  return snapshot;
}

// Only number and string variables mean anything away from the running game.
std::optional<VariableAddress> TakeSavedVariable(CommandCall& call) {
  const VariableId id = call.Literal();
  // The empty scope names no event, so an id that means "this event" decodes without an owner and
  // is refused below.
  const VariableAddress address = DecodeVariableId(id, {});
  if (address.kind == VariableAddress::Kind::kNumber || address.kind == VariableAddress::Kind::kString) return address;
  call.Report(FormatMessageText("「変数」呼び出し時の呼び出しIDが不適切です => ID %d", id));
  return std::nullopt;
}

// Loading is left to the main frame. For a frame that is not main it reports the error and the
// caller gives up.
bool MayLoad(const CommandCall& call) {
  if (call.frame.IsMain()) return true;
  call.Report(GetMessageText("【エラー】クラッシュの危険があるため、並列実行イベント内でのロードはできません！"));
  return false;
}

}  // namespace

void SaveGame(CommandCall& call) {
  const auto slot = TakeSlot(call);
  if (!slot) return;
  // Set before the snapshot is built, so the snapshot is taken from a game that already names this
  // slot.
  call.game.screen.currentSaveNumber = *slot;
  SaveSnapshot snapshot(call.game);
  // A parallel event goes on after a load, and must not begin by saving again.
  if (InterpreterFrame* saver = snapshot.world.FindFrame(call.frame.owner)) ++saver->line;
  call.interpreter.Saves().Save(*slot, std::move(snapshot));
}

// Reads the whole save, changes one variable in it and writes it back to the same slot. A slot
// without a readable save is left as it is; none is created.
void SaveValue(CommandCall& call) {
  const auto slot = TakeSlot(call);
  const auto address = TakeSavedVariable(call);
  // With an unsuitable variable id the save is not even read, and saveLoadResult keeps its earlier
  // value.
  const auto snapshot = address ? ReadSlot(call, slot) : nullptr;
  if (!snapshot) return;
  VariableStore& variables = snapshot->world.variables;
  if (address->kind == VariableAddress::Kind::kNumber) {
    variables.NumberSlot(address->group, address->index) = call.Number();
  } else {
    // For a string the last argument is the id of a variable, whose text is read from the running
    // game in the scope of this event.
    variables.StringSlot(address->index) =
        GetVariableString(call.interpreter.Context(), call.Literal(), call.frame.scope);
  }
  call.interpreter.Saves().Save(*slot, std::move(*snapshot));
}

void LoadGame(CommandCall& call) {
  const auto slot = TakeSlot(call);
  // Cleared first, so a bad slot or a refused load does not leave the success of an earlier
  // command standing.
  call.game.screen.saveLoadResult = 0;
  // Tested from left to right: a bad slot ends the matter before MayLoad can report, and the frame
  // stops only after a load that worked.
  if (slot && MayLoad(call) && call.interpreter.Saves().Load(*slot)) call.interpreter.StopFrame();
}

void LoadValue(CommandCall& call) {
  const auto slot = TakeSlot(call);
  const auto address = TakeSavedVariable(call);
  const auto snapshot = address ? ReadSlot(call, slot) : nullptr;
  // The target has not been touched yet, so after a failure it keeps its value.
  if (!snapshot) return;
  const VariableStore& variables = snapshot->world.variables;
  if (address->kind == VariableAddress::Kind::kNumber) {
    call.Store(call.Literal(), variables.Number(address->group, address->index));
  } else {
    call.Store(call.Literal(), variables.String(address->index));
  }
}

void LoadReplay(CommandCall& call) {
  // Here permission comes before the slot: a refused event takes no slot and leaves saveLoadResult
  // alone.
  const auto snapshot = MayLoad(call) ? ReadSlot(call, TakeSlot(call)) : nullptr;
  if (!snapshot) return;
  // Of the snapshot only the replay log is used, and it is handed over before the run ends.
  call.game.session.replay.StartPlayback(std::move(snapshot->replayLog));
  call.interpreter.EndRun(SceneState::kReset);
}

}  // namespace kest::commands
