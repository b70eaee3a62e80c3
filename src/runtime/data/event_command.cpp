#include "runtime/data/event_command.h"

#include <utility>

namespace kest {

SharedCommands ShareCommands(std::vector<EventCommand> commands) {
  if (commands.empty()) return nullptr;
  return std::make_shared<CommandList>(CommandList{std::move(commands)});
}

void Visit(FieldBuffer& buffer, EventCommand& command) {
  buffer(command.numbers, command.indent, command.strings, command.route);
  buffer.Require(!command.numbers.empty());
}

void Visit(FieldBuffer& buffer, SharedCommands& commands) {
  std::vector<EventCommand> list;
  if (commands) list = commands->commands;
  buffer(list);
  if (buffer.Reading()) commands = ShareCommands(std::move(list));
}

void Visit(FieldBuffer& buffer, Condition& condition) {
  buffer(condition.left, condition.comparison, condition.right);
  buffer.Require(condition.comparison < Comparison::kCount);
}

}  // namespace kest
