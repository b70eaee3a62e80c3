/*
 * Prepares a command list for running. One pass binds handlers and collects labels, a second
 * resolves where each block ends, and the fast code is built last, since it is given the program
 * that the first two have filled. The result stays with the list.
 */
#include "runtime/interpreter/program.h"

#include <memory>

namespace kest {
namespace {

using Commands = std::vector<EventCommand>;

bool Is(const Instruction& instruction, CommandCode code) { return instruction.form && instruction.form->code == code; }

void BindHandlers(const Commands& commands, Program& program) {
  for (const EventCommand& command : commands) {
    const CommandForm* form = FindCommandForm(command);
    const int line = static_cast<int>(program.instructions.size());
    program.instructions.push_back({.form = form && form->Fits(command) ? form : nullptr});
    if (Is(program.instructions.back(), CommandCode::kLabel)) program.labels.try_emplace(command.strings[0], line);
  }
}

void FindBlockEnds(const Commands& commands, std::vector<Instruction>& instructions) {
  const int count = static_cast<int>(commands.size());
  std::vector<int> open;  // The lines whose blocks have not ended, by rising indent.
  for (int line = 0; line <= count; ++line) {
    for (; !open.empty() && (line == count || commands[line].indent <= commands[open.back()].indent); open.pop_back()) {
      Instruction& head = instructions[open.back()];
      const bool isCondition = Is(head, CommandCode::kCondition) || Is(head, CommandCode::kStringCondition);
      const bool hasElse = isCondition && line < count && Is(instructions[line], CommandCode::kElse) &&
                           commands[line].indent == commands[open.back()].indent;
      head.skipTo = line + hasElse;
    }
    open.push_back(line);
  }
}

}  // namespace

const Program& Precompile(const CommandList& list) {
  if (!list.precompiled) {
    auto program = std::make_unique<Program>();
    BindHandlers(list.commands, *program);
    FindBlockEnds(list.commands, program->instructions);
    program->fastCode = FastCode(list.commands, *program);
    list.precompiled = std::move(program);
  }
  return static_cast<const Program&>(*list.precompiled);
}

}  // namespace kest
