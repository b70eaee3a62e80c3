// What is remembered of the window's mouse and touch messages.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <span>
#include <vector>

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

  std::vector<MouseClick> events_;
  std::vector<MouseClick> presses_;
};

// Each history keeps its latest 120 entries.
class TouchLog {
 public:
  using Report = std::vector<TouchPoint>;

  // Takes the first 16 points.
  void Add(std::span<const TouchPoint> points);

  std::span<const TouchPoint> Current() const;
  // The finger that has been followed since it was the first one down.
  const std::optional<TouchPoint>& Primary() const { return primary_; }
  const std::deque<TouchPoint>& Downs() const { return downs_; }
  const std::deque<TouchPoint>& Ups() const { return ups_; }

 private:
  void FollowPrimary();

  std::deque<Report> reports_;
  std::deque<TouchPoint> downs_;
  std::deque<TouchPoint> ups_;
  std::optional<TouchPoint> primary_;
};

}  // namespace varur
