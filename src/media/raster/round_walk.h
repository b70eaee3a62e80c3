// The pixels of circles and ovals, for every renderer. A walk covers a part of the outline, and the rest is its mirror
// image. A canvas has Area(), Plot(Point), which clips, and FillRow(Rect), which is given rows inside the area.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "media/raster/draw.h"

namespace varur::raster {
namespace detail {

// Draws at distances from a centre, on all sides of it. Outline points that coincide are blended as often as they come.
template <typename Canvas>
class MirroredPen {
 public:
  MirroredPen(const Canvas& canvas, Point center, RoundStyle style)
      : canvas_(canvas), center_(center), style_(style), rowFilled_(style.filled ? canvas.Area().bottom : 0) {}

  void Corners(int dx, int dy) const {
    for (const int y : {Above(dy), Below(dy)}) {
      for (const int x : {Left(dx), Right(dx)}) canvas_.Plot({x, y});
    }
  }

  void EndsOfCenterRow(int dx) const {
    if (style_.evenHeight) return;
    for (const int x : {Left(dx), Right(dx)}) canvas_.Plot({x, center_.y});
  }

  void EndsOfCenterColumn(int dy) const {
    if (style_.evenWidth) return;
    for (const int y : {Above(dy), Below(dy)}) canvas_.Plot({center_.x, y});
  }

  void FillCenterRow(int dx) {
    if (!style_.evenHeight) FillRow(center_.y, dx);
  }

  void FillRows(int dx, int dy) {
    FillRow(Below(dy), dx);
    FillRow(Above(dy), dx);
  }

 private:
  int Left(int dx) const { return center_.x - dx; }
  int Right(int dx) const { return center_.x + dx - (style_.evenWidth ? 1 : 0); }
  int Above(int dy) const { return center_.y - dy; }
  int Below(int dy) const { return center_.y + dy - (style_.evenHeight ? 1 : 0); }

  // A row keeps the first span drawn on it, so a blended shape changes each pixel once.
  void FillRow(int y, int dx) {
    const Rect row = Intersect({Left(dx), y, Right(dx) + 1, y + 1}, canvas_.Area());
    if (row.Empty() || rowFilled_[y]) return;
    rowFilled_[y] = true;
    canvas_.FillRow(row);
  }

  const Canvas& canvas_;
  Point center_;
  RoundStyle style_;
  std::vector<bool> rowFilled_;
};

// The midpoint walk from the top of a circle to its diagonal. `lastOfRow` is true when the next step lowers y.
void WalkOctant(int radius, const auto& visit) {
  int decision = 3 - 2 * radius;
  for (int x = 0, y = radius; x <= y; ++x) {
    const bool lastOfRow = decision >= 0;
    visit(x, y, lastOfRow);
    decision += lastOfRow ? 4 * (x - y) + 10 : 4 * x + 6;
    if (lastOfRow) --y;
  }
}

// Walks a quarter of an oval from the end of its major radius to the end of its minor one. It follows a circle of the
// major radius, but lets only a share of the steps along the minor axis through.
class OvalWalk {
 public:
  OvalWalk(int major, int minor)
      : major_(major),
        share_(minor),
        fullShare_(std::int64_t{major} * major / minor),
        decision_(3 - 2 * major),
        diagonalDecision_(3 - 4 * major) {}

  int Major() const { return major_; }
  int Minor() const { return minor_; }
  bool AboutToGoInward() const { return decision_ >= 0; }

  // False when the step changed neither coordinate.
  bool Step() {
    if (!AboutToGoInward()) return StepOutward();
    --major_;
    if (diagonalDecision_ >= 0) {
      decision_ -= 4 * major_;
      diagonalDecision_ += 2 - 4 * major_;
    } else {
      Accumulate(1);
      decision_ += 2 + 4 * (minor_ - major_);
      diagonalDecision_ += 2 + 4 * (minor_ - major_);
    }
    return true;
  }

 private:
  // A thin oval takes on the order of major^2 steps that change nothing visible; these are taken in one go.
  bool StepOutward() {
    const std::int64_t idle = std::min((-decision_ - 1) / (2 + 4 * minor_), (fullShare_ - accumulated_ - 1) / share_);
    const auto decide = [this](std::int64_t steps) {
      decision_ += steps * (2 + 4 * minor_);
      diagonalDecision_ += steps * 4 * minor_;
    };
    decide(idle);
    const bool moved = Accumulate(idle + 1);
    decide(1);
    return moved;
  }

  bool Accumulate(std::int64_t steps) {
    accumulated_ += steps * share_;
    if (accumulated_ < fullShare_) return false;
    accumulated_ -= fullShare_;
    ++minor_;
    return true;
  }

  int major_;
  int minor_ = 0;
  int share_;
  std::int64_t fullShare_;
  std::int64_t accumulated_ = 0;
  std::int64_t decision_;
  std::int64_t diagonalDecision_;
};

// Each row is drawn when the walk first reaches it, where it is widest.
void FillWideOval(auto& pen, OvalWalk walk) {
  pen.FillCenterRow(walk.Major());
  for (int row = 0; walk.Major() >= 0; walk.Step()) {
    if (walk.Minor() == row) continue;
    row = walk.Minor();
    pen.FillRows(walk.Major(), row);
  }
}

// Each row is drawn when the walk is about to leave it, where it is widest.
void FillTallOval(auto& pen, OvalWalk walk) {
  for (; walk.Major() >= 0; walk.Step()) {
    if (walk.AboutToGoInward()) pen.FillRows(walk.Minor(), walk.Major());
  }
}

void OutlineOval(const auto& pen, OvalWalk walk, bool wide) {
  wide ? pen.EndsOfCenterRow(walk.Major()) : pen.EndsOfCenterColumn(walk.Major());
  for (bool moved = walk.Step(); walk.Major() > 0; moved = walk.Step()) {
    if (moved) wide ? pen.Corners(walk.Major(), walk.Minor()) : pen.Corners(walk.Minor(), walk.Major());
  }
  wide ? pen.EndsOfCenterColumn(walk.Minor()) : pen.EndsOfCenterRow(walk.Minor());
}

}  // namespace detail

// The radius is 0 to kMaxReach.
void WalkCircle(const auto& canvas, Point center, int radius, RoundStyle style) {
  detail::MirroredPen pen(canvas, center, style);
  detail::WalkOctant(radius, [&](int x, int y, bool lastOfRow) {
    if (style.filled) {
      x == 0 ? pen.FillCenterRow(y) : pen.FillRows(y, x);
      if (lastOfRow) pen.FillRows(x, y);
    } else if (x == 0) {
      pen.EndsOfCenterRow(y);
      pen.EndsOfCenterColumn(y);
    } else {
      pen.Corners(y, x);
      pen.Corners(x, y);
    }
  });
}

// The radii are 1 to kMaxReach.
void WalkOval(const auto& canvas, Point center, Size radii, RoundStyle style) {
  detail::MirroredPen pen(canvas, center, style);
  const bool wide = radii.width >= radii.height;
  const detail::OvalWalk walk(std::max(radii.width, radii.height), std::min(radii.width, radii.height));
  if (!style.filled) {
    detail::OutlineOval(pen, walk, wide);
  } else if (wide) {
    detail::FillWideOval(pen, walk);
  } else {
    detail::FillTallOval(pen, walk);
  }
}

}  // namespace varur::raster
