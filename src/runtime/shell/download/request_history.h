// Keeps a game from flooding a server: the more requests in the last half minute, the longer the next is held up.
#pragma once

#include <array>

namespace kest {

// Times are seconds of play.
class RequestHistory {
 public:
  RequestHistory() { times_.fill(kLongAgo); }

  void Add(int now);

  // For the newest request: before it is sent, and after its answer has been read.
  int OpeningPauseMs(int now) const;
  int ClosingPauseMs(int now) const;

 private:
  static constexpr int kLongAgo = -100;
  using Row = std::array<int, 6>;  // One number for each request, the newest first.

  int SumOfRecent(const Row& costs, int now) const;

  Row times_;
};

}  // namespace kest
