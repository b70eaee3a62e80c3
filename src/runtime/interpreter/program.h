// A command list made ready to run: each command checked and bound to its handler, and each jump resolved.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/data/event_command.h"
#include "runtime/interpreter/command_table.h"
#include "runtime/interpreter/fast_code.h"

namespace kest {

struct Instruction {
  const CommandForm* form = nullptr;  // Null for a command that is unknown or has the wrong number of arguments.
  // Where to go instead of into the block of more deeply indented lines that follows: past it, and past the Else line
  // that a condition has there.
  int skipTo = 0;
};

struct Program final : PrecompiledCommands {
  std::vector<Instruction> instructions;           // By line.
  std::map<std::string, int, std::less<>> labels;  // Of two with one name, the first.
  FastCode fastCode;
};

// Made on the first call, and kept with the list.
const Program& Precompile(const CommandList& list);

}  // namespace kest
