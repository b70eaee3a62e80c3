// A recursive lock that remembers who took it, so that a debugger shows the holder of a stuck one.
#pragma once

#include <mutex>
#include <source_location>
#include <thread>

namespace varur {

class TracedCriticalSection {
 public:
  struct Holder {
    std::source_location place;
    std::thread::id thread;
  };

  void Enter(std::source_location place = std::source_location::current()) {
    mutex_.lock();
    holder_ = {place, std::this_thread::get_id()};
  }
  void Leave() { mutex_.unlock(); }

  // The latest entry. Leaving does not clear it.
  const Holder& LastHolder() const { return holder_; }

 private:
  std::recursive_mutex mutex_;
  Holder holder_;
};

class [[nodiscard]] ScopedLock {
 public:
  explicit ScopedLock(TracedCriticalSection& section, std::source_location place = std::source_location::current())
      : section_(section) {
    section_.Enter(place);
  }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  ~ScopedLock() { section_.Leave(); }

 private:
  TracedCriticalSection& section_;
};

}  // namespace varur
