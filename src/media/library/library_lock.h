// The lock around the library's start, pump and end.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace varur {

// Recursive, and served in arrival order: a thread that pumps in a tight loop cannot starve another.
class LibraryLock {
 public:
  // Named for std::scoped_lock.
  void lock();
  void unlock();

  int WaitingThreads() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable turnChanged_;
  std::uint64_t nextTicket_ = 0;
  std::uint64_t ticketServed_ = 0;
  std::thread::id owner_;
  int depth_ = 0;
};

}  // namespace varur
