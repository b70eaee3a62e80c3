// A short cut for the commands that loops are made of: arithmetic, conditions and jumps on plain variables. It changes
// no result. Whatever it cannot do, or could get wrong, it leaves to the command's handler.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/data/event_command.h"
#include "runtime/interpreter/command_codes.h"
#include "runtime/world/variable_store.h"

namespace kest {

struct Program;

class FastCode {
 public:
  FastCode() = default;
  FastCode(const std::vector<EventCommand>& commands, const Program& program);

  bool Covers(int line) const { return steps_[line].kind != Kind::kSlow; }

  // Runs at most `budget` commands from `line` on, moves `line` to the first that it did not run, and returns how many
  // it did.
  int Run(int& line, int budget, VariableStore& store, const VariableScope& scope) const;

 private:
  enum class Kind : std::uint8_t { kSlow, kAdd, kSubtract, kMultiply, kDivide, kRemainder, kTest, kJump };

  // The number sets come first.
  enum Bank : std::uint32_t { kOwnMapSelves = VariableStore::kNumberSets, kOwnCommonSelves, kLiterals, kNoBank };

  struct Operand {
    std::uint32_t bank = kNoBank;
    std::uint32_t index = 0;
  };

  struct Step {
    Kind kind = Kind::kSlow;
    Comparison comparison{};
    int jumpTo = 0;
    Operand target{};
    Operand left{};
    Operand right{};
  };

  class Banks;

  Step Translate(const EventCommand& command, int line, const Program& program);
  static Operand Variable(VariableId id);
  Operand Value(VariableId id);

  std::vector<Step> steps_;  // By line, and a slow one after the last.
  std::vector<int> literals_;
};

}  // namespace kest
