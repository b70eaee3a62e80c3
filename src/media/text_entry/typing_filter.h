// Decides which of the window's key and character messages reach the character buffer, and as what.
#pragma once

#include <optional>

#include "media/window/window_listener.h"

namespace varur {

class TypingFilter {
 public:
  struct Moment {
    int milliseconds = 0;
    bool imeOpen = false;
    bool composing = false;
  };

  // The IME of Windows 10 and later lets through, or repeats, keys that it has already dealt with.
  explicit TypingFilter(bool distrustIme) : distrustIme_(distrustIme) {}

  std::optional<char16_t> Accept(EditingKey key, Moment now);
  std::optional<char16_t> Accept(char16_t unit, Moment now);

 private:
  // Takes note of the unit unless it repeats the last one in less than `interval`.
  bool Record(char16_t unit, int now, int interval);

  bool distrustIme_;
  char16_t lastUnit_ = 0;
  int lastTime_ = 0;
};

}  // namespace varur
