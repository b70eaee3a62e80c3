// Catches the jump by which a C codec reports an error.
#pragma once

#include <csetjmp>

namespace varur {

// False when `step` jumped. A jump runs no destructors, so whatever needs one must live outside the step.
template <typename Step>
[[nodiscard]] bool RunGuarded(std::jmp_buf& landing, Step step) {
  if (setjmp(landing) != 0) return false;
  step();
  return true;
}

}  // namespace varur
