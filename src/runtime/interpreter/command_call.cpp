#include "runtime/interpreter/command_call.h"

#include <algorithm>
#include <variant>

#include "runtime/catalogue/messages.h"
#include "runtime/presentation/text/code_conversions.h"
#include "runtime/presentation/text/compiler.h"
#include "runtime/support/errors.h"
#include "runtime/world/variables.h"

namespace kest {
namespace {

TextValues ValuesOf(const CommandCall& call) {
  return {call.interpreter.Context(), call.frame.scope,
          [&pictures = call.game.pictures](int number) { return pictures.GetPictureFileName(number); }};
}

}  // namespace

CommandCall::CommandCall(Game& runningGame, Interpreter& host, InterpreterFrame& runningFrame, const Program& program)
    : game(runningGame),
      interpreter(host),
      frame(runningFrame),
      command(frame.commands->commands[frame.line]),
      program_(program),
      nextNumber_(program.instructions[frame.line].form->FirstArgument()),
      nextLine_(frame.line + 1) {}

int CommandCall::Number() { return GetVariableNumber(interpreter.Context(), Literal(), frame.scope); }

int CommandCall::Clamped(int lowest, int highest) { return std::clamp(Number(), lowest, highest); }

Game_Character* CommandCall::Character() {
  int id = Number();
  if (id == kThisEvent) {
    // After a transfer the same number is another map's event.
    id = frame.scope.mapId == game.world.map.Id() ? frame.scope.mapEventId : kThisEvent;
    Game_Character* own = game.world.FindCharacter(id);
    if (!own) Report(GetMessageText("「このイベント」のID番号のイベントが見つかりません。"));
    return own;
  }
  Game_Character* character = game.world.FindCharacter(id);
  if (!character) Report(FormatMessageText("キャラクター %d は存在しません", id));
  return character;
}

std::optional<int> CommandCall::InRange(int value, int lowest, int highest) const {
  if (value >= lowest && value <= highest) return value;
  Report(FormatMessageText("コマンド %d の引数 %d が範囲(%d～%d)の外です", command.Code(), value, lowest, highest));
  return std::nullopt;
}

std::string CommandCall::Text() { return CompileTextControlCodes(RawText(), ValuesOf(*this)); }

std::string CommandCall::MessageText() { return CompileMessageText(RawText(), ValuesOf(*this)); }

// A variable's text was compiled when it was stored.
std::string CommandCall::Name() { return DecompileTextCodes(SubstituteTextValues(RawText(), ValuesOf(*this))); }

void CommandCall::Store(VariableId target, int value) const {
  SetVariableNumber(interpreter.Context(), target, value, frame.scope);
}

void CommandCall::Store(VariableId target, std::string text) const {
  if (FitsInVariable(text)) SetVariableString(interpreter.Context(), target, std::move(text), frame.scope);
}

bool CommandCall::FitsInVariable(std::string_view text) const {
  if (text.size() <= kLongestText) return true;
  Report(GetMessageText("文字列が長すぎるため格納できません"));
  return false;
}

DatabaseCell CommandCall::Fetch(VariableId id) const {
  const WorldContext& context = interpreter.Context();
  if (IsStringVariable(context, id, frame.scope)) return GetVariableString(context, id, frame.scope);
  return GetVariableNumber(context, id, frame.scope);
}

void CommandCall::StoreEither(VariableId target, DatabaseCell value) const {
  std::visit([&](auto& held) { Store(target, std::move(held)); }, value);
}

void CommandCall::Report(std::string_view message, std::string_view extra) const {
  ShowErrorWindow(message, interpreter.GetErrorLocationText(), extra);
}

std::optional<int> CommandCall::FindLabel(std::string_view name) const {
  const auto label = program_.labels.find(name);
  return label == program_.labels.end() ? std::nullopt : std::optional(label->second);
}

bool CommandCall::IsFollowedBy(CommandCode code) const {
  const std::vector<EventCommand>& commands = frame.commands->commands;
  const std::size_t following = frame.line + 1;
  return following < commands.size() && commands[following].Code() == std::to_underlying(code);
}

bool CommandCall::Finish() {
  frame.phase = repeatPhase_.value_or(0);
  if (!repeatPhase_) frame.line = nextLine_;
  return !repeatPhase_;
}

}  // namespace kest
