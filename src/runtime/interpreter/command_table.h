// Every form of every command: how many arguments it takes, and the function that carries it out.
#pragma once

#include <cstddef>
#include <optional>

#include "runtime/data/event_command.h"
#include "runtime/interpreter/command_codes.h"

namespace kest {

class CommandCall;

struct ArgumentCount {
  constexpr ArgumentCount(std::size_t exactly) : fewest(exactly), most(exactly) {}
  constexpr ArgumentCount(std::size_t from, std::size_t to) : fewest(from), most(to) {}

  constexpr bool Allows(std::size_t count) const { return count >= fewest && count <= most; }

  std::size_t fewest;
  std::size_t most;
};

struct CommandForm {
  // The index of the first number after the code and the operation.
  std::size_t FirstArgument() const { return operation ? 2 : 1; }
  bool Fits(const EventCommand& command) const {
    return numbers.Allows(command.numbers.size() - FirstArgument()) && texts.Allows(command.strings.size());
  }

  CommandCode code;
  std::optional<int> operation;
  ArgumentCount numbers;
  ArgumentCount texts;
  void (*run)(CommandCall& call);
};

// By code and operation alone. Null for an unknown command.
const CommandForm* FindCommandForm(const EventCommand& command);

}  // namespace kest
