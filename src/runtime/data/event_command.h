// Event commands as the data files hold them. What their codes and arguments mean is the interpreter's business.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/data/field_buffer.h"
#include "runtime/data/move_route.h"

namespace kest {

struct EventCommand {
  int Code() const { return numbers.front(); }

  std::vector<int> numbers;  // The command code, then its arguments.
  std::uint8_t indent = 0;
  std::vector<std::string> strings{};
  std::optional<MoveRoute> route{};
};

// The base of whatever form the interpreter turns a list into to run it fast.
struct PrecompiledCommands {
  virtual ~PrecompiledCommands() = default;
};

struct CommandList {
  std::vector<EventCommand> commands;
  mutable std::unique_ptr<PrecompiledCommands> precompiled{};  // A cache: never saved.
};

// Events and the frames that run them share their lists, so a running event outlives a change of map or a reload of
// the data. Null stands for no commands.
using SharedCommands = std::shared_ptr<const CommandList>;

SharedCommands ShareCommands(std::vector<EventCommand> commands);

enum class Comparison : std::uint8_t { kEqual, kNotEqual, kLess, kAtMost, kGreater, kAtLeast, kHasBits, kCount };

constexpr bool Compare(int left, Comparison comparison, int right) {
  switch (comparison) {
    case Comparison::kEqual: return left == right;
    case Comparison::kNotEqual: return left != right;
    case Comparison::kLess: return left < right;
    case Comparison::kAtMost: return left <= right;
    case Comparison::kGreater: return left > right;
    case Comparison::kAtLeast: return left >= right;
    case Comparison::kHasBits: return (left & right) == right;
    default: return false;
  }
}

// Both sides are literals or variable ids. The default always holds.
struct Condition {
  int left = 0;
  Comparison comparison = Comparison::kEqual;
  int right = 0;
};

void Visit(FieldBuffer& buffer, EventCommand& command);
void Visit(FieldBuffer& buffer, SharedCommands& commands);
void Visit(FieldBuffer& buffer, Condition& condition);

}  // namespace kest
