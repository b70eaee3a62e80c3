// Texts: in variables, from the keyboard, and in files.
#include <span>
#include <utility>

#include "media/base/bytes.h"
#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/command_files.h"
#include "runtime/interpreter/commands/handlers.h"
#include "runtime/presentation/text/code_conversions.h"
#include "runtime/support/text_chunks.h"
#include "runtime/support/text_operations.h"
#include "runtime/world/variables.h"

namespace kest::commands {
namespace {

constexpr int kLongestPrompt = 10'000;

// Unlike ReplaceAll, it keeps a short search text from matching the bytes of a control code.
std::string ReplaceInCompiledText(std::string_view text, std::string_view search, std::string_view replacement) {
  std::string result;
  // An empty search text replaces nothing. The length is tested before a replacement is added, so
  // the result can pass the limit by one round; after that the rest is appended unchanged.
  while (!search.empty() && result.size() <= CommandCall::kLongestText) {
    const std::size_t found = FindInCompiledText(text, search);
    if (found == text.npos) break;
    result.append(text.substr(0, found)).append(replacement);
    // The search goes on behind the match and does not look at the replacement again, so it ends
    // even if one contains the other: replacing "a" by "aa" in "aba" gives "aabaa".
    text.remove_prefix(found + search.size());
  }
  return result.append(text);
}

}  // namespace

void AssignText(CommandCall& call) { call.Store(call.Literal(), call.Text()); }

void ReplaceInText(CommandCall& call) {
  const VariableId target = call.Literal();
  const std::string text = GetVariableString(call.interpreter.Context(), target, call.frame.scope);
  // Taken in a statement of its own, because C++ leaves the order of function arguments open and
  // the replacement is the next text.
  const std::string search = call.Text();
  call.Store(target, ReplaceInCompiledText(text, search, call.Text()));
}

void QueryPictureName(CommandCall& call) {
  const VariableId target = call.Literal();
  call.Store(target, call.game.pictures.GetPictureFileName(call.Number()));
}

// Runs again on later turns through Repeat: the first run opens the prompt, the following ones
// wait for the answer. The target is taken anew in each run.
void PromptForText(CommandCall& call) {
  TextPrompt& prompt = call.interpreter.Prompt();
  const VariableId target = call.Literal();
  if (!prompt.IsOpen()) {
    const varur::KeyInputRules rules = {.maxLength = call.Clamped(1, kLongestPrompt), .escapeCancels = call.Switch()};
    // If the prompt does not open, the event goes on without an answer and the variable stays as
    // it was.
    if (prompt.Open(call.frame, rules, CompiledTextToPlain(call.Text()))) call.Repeat();
    return;
  }
  // There is one prompt for the interpreter. An event that finds it open for another frame gets no
  // answer here and repeats until its own turn comes.
  auto answer = prompt.IsOpenFor(call.frame) ? prompt.TakeAnswer() : std::nullopt;
  if (!answer) return call.Repeat();
  // Events see -1 for a cancelled input and 0 for an accepted one. Cancelling leaves the target
  // unchanged.
  call.game.screen.keyInputResult = answer->cancelled ? -1 : 0;
  if (!answer->cancelled) call.Store(target, std::move(answer->text));
}

void ReadText(CommandCall& call) {
  // A file that cannot be read gives kErrorText as the value, so the target is overwritten in that
  // case too.
  call.Store(call.Literal(), ReadCommandTextFile(call.Name()).value_or(std::string(kErrorText)));
}

void ReadBase64(CommandCall& call) {
  const auto file = ReadCommandFile(call.Name());
  call.Store(call.Literal(), file ? EncodeBase64(varur::AsBytes(*file)) : std::string(kErrorText));
}

void WriteText(CommandCall& call) {
  // Taken before the call below, so that the name is read ahead of the text whatever the order of
  // arguments.
  const std::string name = call.Name();
  WriteCommandTextFile(name, DecompileTextCodes(call.Text()));
}

}  // namespace kest::commands
