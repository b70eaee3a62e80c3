#include "media/input/pointer_logs.h"

#include <algorithm>
#include <utility>

namespace varur {
namespace {

constexpr int kUnitsPerNotch = 120;

constexpr std::size_t kMaxClicks = 64;
constexpr Point kSyntheticClickPosition{-100, -100};

constexpr std::size_t kMaxTouchPoints = 16;
constexpr std::size_t kTouchHistoryLength = 120;

void AppendIfRoom(TrackedVector<MouseClick>& log, const MouseClick& click) {
  if (log.size() < kMaxClicks) log.push_back(click);
}

template <typename T>
void Remember(TrackedDeque<T>& history, T entry) {
  if (history.size() == kTouchHistoryLength) history.pop_front();
  history.push_back(std::move(entry));
}

void RememberMissing(TrackedDeque<TouchPoint>& history, std::span<const TouchPoint> points,
                     std::span<const TouchPoint> from) {
  for (const TouchPoint& point : points) {
    if (std::ranges::find(from, point.id, &TouchPoint::id) == from.end()) Remember(history, point);
  }
}

}  // namespace

void WheelCounter::AddOrReverse(int units) {
  if ((units < 0 && units_ > 0) || (units > 0 && units_ < 0)) units_ = 0;
  Add(units);
}

int WheelCounter::Notches(bool clear) {
  const int notches = units_ / kUnitsPerNotch;
  if (clear) units_ %= kUnitsPerNotch;
  return notches;
}

bool ClickLog::NeedsOpposite(const MouseClick& click) const {
  const auto last = std::ranges::find(events_.rbegin(), events_.rend(), click.button, &MouseClick::button);
  return !click.synthetic && last != events_.rend() && last->down == click.down && !last->synthetic;
}

void ClickLog::Stock(const MouseClick& click) {
  if (click.down) AppendIfRoom(presses_, click);
  if (NeedsOpposite(click)) AppendIfRoom(events_, {click.button, !click.down, kSyntheticClickPosition, true});
  AppendIfRoom(events_, click);
}

void TouchLog::Add(std::span<const TouchPoint> points) {
  points = points.first(std::min(points.size(), kMaxTouchPoints));
  RememberMissing(downs_, points, Current());
  RememberMissing(ups_, Current(), points);
  Remember(reports_, Report(points.begin(), points.end(), TrackedAllocator<TouchPoint>()));
  FollowPrimary();
}

std::span<const TouchPoint> TouchLog::Current() const {
  return reports_.empty() ? std::span<const TouchPoint>() : reports_.back();
}

void TouchLog::FollowPrimary() {
  const auto points = Current();
  if (points.empty()) return primary_.reset();
  const auto same = std::ranges::find_if(points, [&](const TouchPoint& point) {
    return primary_ && point.device == primary_->device && point.id == primary_->id;
  });
  primary_ = same != points.end() ? *same : points.front();
}

}  // namespace varur
