// Time and the message pump, as the shell's loops see them. A test brings its own, to play faster than real time.
#pragma once

#include <cstdint>

namespace kest {

// This base class is the real clock.
class FrameClock {
 public:
  virtual ~FrameClock() = default;

  virtual std::int64_t NowUs();
  // Keeps the window alive meanwhile.
  virtual void WaitMs(int milliseconds);
  // False from the moment the program is to end.
  virtual bool Pump();

  std::int64_t NowMs() { return NowUs() / 1000; }
};

}  // namespace kest
