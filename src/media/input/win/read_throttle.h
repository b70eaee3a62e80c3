// Spares a device from being asked more than once a millisecond.
#pragma once

#include <utility>

#include "media/base/clock.h"

namespace varur {

class ReadThrottle {
 public:
  bool IsDue() {
    const int now = GetTickMilliseconds();
    return std::exchange(lastRead_, now) != now;
  }

 private:
  int lastRead_ = -1;
};

}  // namespace varur
