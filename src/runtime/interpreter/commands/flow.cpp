// Conditions, jumps, calls and waits.
#include <optional>
#include <utility>
#include <vector>

#include "runtime/catalogue/messages.h"
#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"
#include "runtime/support/text_chunks.h"
#include "runtime/world/variables.h"

namespace kest::commands {
namespace {

// Decides which command runs next, through tests, labels, calls and waits. A test that fails, or
// whose comparison is unknown, skips its block. The three call handlers find a common event by id,
// name or file and pass it to EnterCommonEvent, which checks the call depth, copies the arguments
// into the event's own variables and opens a frame on top of the caller's. That frame remembers
// which variable holds the result and where it goes. The arguments still to be taken must be the
// event's own, so the result target is taken first.
void EnterCommonEvent(CommandCall& call, const CommonEvent& event, VariableId resultTarget) {
  if (call.interpreter.CallDepth() >= InterpreterFrame::kMaxCallDepth) {
    return call.Report(
        GetMessageText(
            "【エラー】コモンイベント呼び出しが500階層を超えたため、以下のイベントは呼び出されませんでした。"),
        FormatMessageText("コモンイベント %d [%s]", event.id, event.name));
  }

  // All are read before any is written: an event that calls itself passes its own variables.
  std::vector<int> numbers;
  std::vector<std::string> texts;
  while (call.HasNumber()) numbers.push_back(call.Number());
  while (call.HasText()) texts.push_back(call.Text());
  // Fits the lists to what the event declares. With 3 declared and 2 given, the third becomes 0,
  // so it does not keep a value from an earlier run; numbers beyond the third are dropped. Texts
  // are treated alike, with an empty text for a missing one.
  numbers.resize(event.numberArguments);
  texts.resize(event.textArguments);
  for (int i = 0; i < event.numberArguments; ++i) call.Store(variable_id::CommonSelf(event.id, i), numbers[i]);
  for (int i = 0; i < event.textArguments; ++i) {
    // Texts have their own stretch of the event's variables, so text 0 does not land on number 0.
    call.Store(variable_id::CommonSelf(event.id, variable_id::kFirstCommonSelfText + i), std::move(texts[i]));
  }

  // Everything in the caller's scope is kept except the common event, which becomes the called
  // one.
  VariableScope scope = call.frame.scope;
  scope.commonEventId = event.id;
  InterpreterFrame& called = call.frame.Call(event.commands, scope);
  // A negative result variable means the event returns nothing, and the caller's target stays
  // untouched.
  if (event.resultVariable < 0) return;
  called.resultSource = variable_id::CommonSelf(event.id, event.resultVariable);
  called.resultTarget = resultTarget;
}

bool Matches(std::string_view text, TextComparison comparison, std::string_view other) {
  if (comparison == TextComparison::kContains) return FindInCompiledText(text, other) != text.npos;
  // For kEqual the right side is true, so equal texts match; for the comparison that remains it is
  // false, so different texts match.
  return (text == other) == (comparison == TextComparison::kEqual);
}

}  // namespace

void TestNumbers(CommandCall& call) {
  // The order is left number, comparison, right number. The left one needs its own line to be sure
  // it is taken first.
  const int left = call.Number();
  const auto comparison = call.Option(Comparison::kHasBits);
  if (!comparison || !Compare(left, *comparison, call.Number())) call.SkipBlock();
}

void TestText(CommandCall& call) {
  const std::string text = GetVariableString(call.interpreter.Context(), call.Literal(), call.frame.scope);
  const auto comparison = call.Option(TextComparison::kContains);
  if (!comparison || !Matches(text, *comparison, call.Text())) call.SkipBlock();
}

// Only the end of the condition's own block leads here; a condition that fails goes to the line after.
void SkipElse(CommandCall& call) { call.SkipBlock(); }

// Reaching a label in the normal run does nothing; it only marks a line for JumpToLabel.
void PassLabel(CommandCall&) {}

void JumpToLabel(CommandCall& call) {
  const std::string name = call.Name();
  if (const auto line = call.FindLabel(name)) return call.JumpTo(*line + 1);
  call.Report(FormatMessageText("ラベル「%s」が見つかりません", name));
}

void CallById(CommandCall& call) {
  const int id = call.Number();
  // The result target is taken only when the event exists; otherwise the command ends with a
  // report.
  if (const CommonEvent* event = call.game.data.commonEvents.Find(id))
    return EnterCommonEvent(call, *event, call.Literal());
  call.Report(FormatMessageText("存在しないコモンEv%dを呼び出そうとしました", id));
}

void CallByName(CommandCall& call) {
  const std::string name = call.Name();
  const CommonEvent* event = call.game.data.commonEvents.FindByName(name);
  if (event) return EnterCommonEvent(call, *event, call.Literal());
  call.Report(FormatMessageText("コモンイベント「%s」が見つかりません", name));
}

void CallCommonFile(CommandCall& call) {
  // Refused before the name is taken or a file looked up, so a parallel event just reports and
  // goes on.
  if (!call.frame.IsMain()) {
    return call.Report(GetMessageText("【エラー】並列イベント中では.commonファイルの読み込みはできません。"));
  }
  if (const CommonEvent* event = call.interpreter.FindCommonFile(call.Name()))
    EnterCommonEvent(call, *event, call.Literal());
}

void WaitFrames(CommandCall& call) { call.frame.waitFrames = call.Frames(); }

}  // namespace kest::commands
