#include "media/graphics/ring_spans.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace varur {
namespace {

int OuterRadius(int radius, int thickness) { return radius + thickness / 2; }
int InnerRadius(int radius, int thickness) { return radius - thickness / 2 + (thickness % 2 == 0); }

// Walks a quarter of an oval from the end of its long axis to the end of its short one. It is the midpoint walk of a
// circle, whose steps along the short axis are slowed by an accumulator.
class OvalWalk {
 public:
  OvalWalk(int longRadius, int shortRadius)
      : along_(longRadius),
        gain_(shortRadius),
        period_(std::int64_t{longRadius} * longRadius / shortRadius),
        first_(3 - 2 * longRadius),
        second_(3 - 4 * longRadius) {
    if (first_ >= 0) --along_;
    Accumulate();
    first_ += 2 + 4 * across_;
    second_ += (longRadius == 1 ? 2 : 0) + 4 * across_;
  }

  int Along() const { return along_; }
  int Across() const { return across_; }
  bool StepsInward() const { return first_ >= 0; }

  void Step() {
    if (!StepsInward()) {
      SkipIdleSteps();
      Accumulate();
      first_ += 2 + 4 * across_;
      second_ += 4 * across_;
      return;
    }
    --along_;
    if (second_ < 0) {
      Accumulate();
      first_ += 2 + 4 * (across_ - along_);
      second_ += 2 + 4 * (across_ - along_);
    } else {
      first_ -= 4 * along_;
      second_ += 2 - 4 * along_;
    }
  }

 private:
  void Accumulate() {
    accumulator_ += gain_;
    if (accumulator_ < period_) return;
    accumulator_ -= period_;
    ++across_;
  }

  // A flat oval takes as many steps as the square of its length, nearly all without moving. These are taken at once.
  void SkipIdleSteps() {
    const std::int64_t rise = 2 + 4 * across_;
    const std::int64_t steps = std::min((-first_ - 1) / rise, (period_ - accumulator_ - 1) / gain_);
    if (steps <= 0) return;
    accumulator_ += steps * gain_;
    first_ += steps * rise;
    second_ += steps * 4 * across_;
  }

  int along_;
  int across_ = 0;
  std::int64_t gain_;
  std::int64_t period_;
  std::int64_t accumulator_ = 0;
  std::int64_t first_;   // the decision between a step across and one inward
  std::int64_t second_;  // and whether the inward one also goes across
};

}  // namespace

std::span<const Rect> RingRasteriser::Circle(Point center, int radius, int thickness, const Rect& clip) {
  Start(center, clip);
  TraceCircle(Edge::kOuter, OuterRadius(radius, thickness));
  TraceCircle(Edge::kInner, InnerRadius(radius, thickness));
  return Finish();
}

std::span<const Rect> RingRasteriser::Oval(Point center, Size radii, int thickness, const Rect& clip) {
  if (!OvalHasHole(radii, thickness)) return {};
  Start(center, clip);
  TraceOval(Edge::kOuter, {OuterRadius(radii.width, thickness), OuterRadius(radii.height, thickness)});
  TraceOval(Edge::kInner, {InnerRadius(radii.width, thickness), InnerRadius(radii.height, thickness)});
  return Finish();
}

bool RingRasteriser::OvalHasHole(Size radii, int thickness) {
  const int radius = std::min(radii.width, radii.height);
  return InnerRadius(radius, thickness) > 0 && OuterRadius(radius, thickness) > 0;
}

void RingRasteriser::Start(Point center, const Rect& clip) {
  center_ = center;
  top_ = clip.top;
  rows_.assign(clip.Height(), {});
}

// The point and its three mirror images.
void RingRasteriser::Record(Edge edge, int x, int y) {
  for (const int index : {center_.y - y - top_, center_.y + y - top_}) {
    if (index < 0 || std::cmp_greater_equal(index, rows_.size())) continue;
    Row& row = rows_[index];
    if (edge == Edge::kOuter) row.outer = std::max(row.outer, x);
    if (edge == Edge::kInner) row.inner = std::min(row.inner, x);
  }
}

void RingRasteriser::TraceCircle(Edge edge, int radius) {
  int decision = 3 - 2 * radius;
  for (int x = 0, y = radius; y >= x; ++x) {
    Record(edge, x, y);
    Record(edge, y, x);
    decision += decision < 0 ? 4 * x + 6 : 4 * (x - y--) + 10;
  }
}

void RingRasteriser::TraceOval(Edge edge, Size radii) {
  if (radii.width >= radii.height) {
    OvalWalk walk(radii.width, radii.height);
    Record(edge, radii.width, 0);
    for (; walk.Along() > 0; walk.Step()) Record(edge, walk.Along(), walk.Across());
    Record(edge, 0, walk.Across());
  } else {
    for (OvalWalk walk(radii.height, radii.width); walk.Along() >= 0; walk.Step()) {
      if (walk.StepsInward()) Record(edge, walk.Across(), walk.Along());
    }
  }
}

std::span<const Rect> RingRasteriser::Finish() {
  spans_.clear();
  for (int y = top_; const Row& row : rows_) {
    const auto add = [&](int first, int last) {
      if (first <= last) spans_.push_back({center_.x + first, y, center_.x + last + 1, y + 1});
    };
    if (row.inner == INT_MAX || row.inner == 0) {
      add(-row.outer, row.outer);
    } else {
      add(-row.outer, -row.inner);
      add(row.inner, row.outer);
    }
    ++y;
  }
  return spans_;
}

}  // namespace varur
