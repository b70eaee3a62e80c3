// What is remembered of the window's mouse and touch messages.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "media/base/tracked.h"
#include "media/window/window_listener.h"

namespace varur {

class WheelCounter {
 public:
  void Add(int units) { units_ += units; }
  // For window messages: turning back forgets what was turned forward.
  void AddOrReverse(int units);
  // Clearing leaves the part of a notch that is over.
  int Notches(bool clear);

 private:
  int units_ = 0;
};

struct MouseClick {
  MouseButton button = MouseButton::kLeft;
  bool down = false;
  Point position;
  bool synthetic = false;

  friend bool operator==(const MouseClick&, const MouseClick&) = default;
};

// Both lists stop growing at 64 entries.
class ClickLog {
 public:
  // Where the window has missed a press or a release, one is made up, so that the two always alternate.
  void Stock(const MouseClick& click);

  std::span<const MouseClick> Events() const { return events_; }
  std::span<const MouseClick> Presses() const { return presses_; }

 private:
  bool NeedsOpposite(const MouseClick& click) const;

  TrackedVector<MouseClick> events_{TrackedAllocator<MouseClick>()};
  TrackedVector<MouseClick> presses_{TrackedAllocator<MouseClick>()};
};

// Each history keeps its latest 120 entries.
class TouchLog {
 public:
  using Report = TrackedVector<TouchPoint>;

  // Takes the first 16 points.
  void Add(std::span<const TouchPoint> points);

  std::span<const TouchPoint> Current() const;
  // The finger that has been followed since it was the first one down.
  const std::optional<TouchPoint>& Primary() const { return primary_; }
  const TrackedDeque<TouchPoint>& Downs() const { return downs_; }
  const TrackedDeque<TouchPoint>& Ups() const { return ups_; }

 private:
  void FollowPrimary();

  TrackedDeque<Report> reports_{TrackedAllocator<Report>()};
  TrackedDeque<TouchPoint> downs_{TrackedAllocator<TouchPoint>()};
  TrackedDeque<TouchPoint> ups_{TrackedAllocator<TouchPoint>()};
  std::optional<TouchPoint> primary_;
};

}  // namespace varur
