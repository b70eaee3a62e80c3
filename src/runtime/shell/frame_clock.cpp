#include "runtime/shell/frame_clock.h"

#include "media/base/clock.h"
#include "media/library/library.h"

namespace kest {

std::int64_t FrameClock::NowUs() { return static_cast<std::int64_t>(varur::GetTickMicroseconds()); }

void FrameClock::WaitMs(int milliseconds) { varur::WaitMilliseconds(milliseconds); }

bool FrameClock::Pump() { return varur::PumpWindowMessages() == 0; }

}  // namespace kest
