// What the runtime's support sees of the machine in the native build.
#pragma once

#include <cstdint>
#include <optional>

namespace test {

struct SupportMachine {
  std::optional<std::uint32_t> tickCount;  // Unset: the milliseconds of the steady clock.
};

SupportMachine& Support();

}  // namespace test
