#include "runtime/shell/download/request_history.h"

#include <algorithm>
#include <cstdint>

namespace kest {

void RequestHistory::Add(int now) {
  std::shift_right(times_.begin(), times_.end(), 1);
  times_.front() = now;
}

int RequestHistory::OpeningPauseMs(int now) const { return SumOfRecent({0, 200, 200, 0, 1000, 1000}, now); }

int RequestHistory::ClosingPauseMs(int now) const {
  constexpr int kAlwaysMs = 900;
  return kAlwaysMs + SumOfRecent({0, 100, 100, 0, 300, 400}, now);
}

int RequestHistory::SumOfRecent(const Row& costs, int now) const {
  constexpr std::int64_t kRecentSeconds = 30;
  int sum = 0;
  for (std::size_t i = 0; i < times_.size(); ++i) {
    if (times_[i] >= now - kRecentSeconds) sum += costs[i];
  }
  return sum;
}

}  // namespace kest
