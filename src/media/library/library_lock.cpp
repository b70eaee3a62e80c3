#include "media/library/library_lock.h"

namespace varur {

void LibraryLock::lock() {
  std::unique_lock guard(mutex_);
  if (owner_ != std::this_thread::get_id()) {
    const std::uint64_t ticket = nextTicket_++;
    turnChanged_.wait(guard, [&] { return ticketServed_ == ticket; });
    owner_ = std::this_thread::get_id();
  }
  ++depth_;
}

void LibraryLock::unlock() {
  const std::scoped_lock guard(mutex_);
  if (--depth_ > 0) return;
  owner_ = {};
  ++ticketServed_;
  turnChanged_.notify_all();
}

int LibraryLock::WaitingThreads() const {
  const std::scoped_lock guard(mutex_);
  return static_cast<int>(nextTicket_ - ticketServed_) - (depth_ > 0 ? 1 : 0);
}

}  // namespace varur
