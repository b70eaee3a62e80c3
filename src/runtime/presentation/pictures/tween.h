// Values that travel in a straight line from a start to a target while a counter runs down. They are worked out anew
// from the two ends each time, so no error builds up.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "media/graphics/coordinates.h"
#include "runtime/presentation/screen/screen_state.h"

namespace kest {

// Games may ask for any position, zoom and size. Their sums and products are taken in doubles, which hold whole numbers
// exactly and do not overflow.
struct PointD {
  double x = 0;
  double y = 0;

  friend constexpr bool operator==(PointD, PointD) = default;
  friend constexpr PointD operator+(PointD a, PointD b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr PointD operator-(PointD a, PointD b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr PointD operator*(PointD a, PointD b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr PointD operator*(PointD a, double factor) { return {a.x * factor, a.y * factor}; }
  friend constexpr PointD operator/(PointD a, double divisor) { return {a.x / divisor, a.y / divisor}; }
};

constexpr PointD ToDouble(Point p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }
constexpr PointD ToDouble(varur::Size s) { return ToDouble(Point{s.width, s.height}); }
inline PointD Trunc(PointD p) { return {std::trunc(p.x), std::trunc(p.y)}; }
inline PointD Floor(PointD p) { return {std::floor(p.x), std::floor(p.y)}; }

// Toward zero, and small enough to be added to or doubled.
constexpr int ToInt(double value) {
  return static_cast<int>(std::clamp<double>(value, -varur::kMaxCoordinate, varur::kMaxCoordinate));
}
constexpr Point ToInt(PointD p) { return {ToInt(p.x), ToInt(p.y)}; }

struct Countdown {
  friend constexpr bool operator==(Countdown, Countdown) = default;

  void Start(int frames) { left = total = frames; }
  bool Running() const { return left > 0; }
  void Tick() { left -= Running() ? 1 : 0; }

  int Total() const { return std::max(total, 1); }
  int Left() const { return std::clamp(left, 0, Total()); }

  int left = 0;
  int total = 0;
};

// Whole numbers are rounded toward the target.
inline int Interpolate(int target, int start, Countdown time) {
  if (!time.Running()) return target;
  return static_cast<int>(target + (std::int64_t{start} - target) * time.Left() / time.Total());
}

inline double Interpolate(double target, double start, Countdown time) {
  return time.Running() ? target + (start - target) * time.Left() / time.Total() : target;
}

inline Point Interpolate(Point target, Point start, Countdown time) {
  return {Interpolate(target.x, start.x, time), Interpolate(target.y, start.y, time)};
}

inline PointD Interpolate(PointD target, PointD start, Countdown time) {
  return {Interpolate(target.x, start.x, time), Interpolate(target.y, start.y, time)};
}

inline Rgb Interpolate(Rgb target, Rgb start, Countdown time) {
  return {Interpolate(target.red, start.red, time), Interpolate(target.green, start.green, time),
          Interpolate(target.blue, start.blue, time)};
}

template <typename T>
struct Tween {
  constexpr Tween() = default;
  constexpr explicit Tween(T resting) : target(resting), start(resting) {}

  friend constexpr bool operator==(const Tween&, const Tween&) = default;

  T At(Countdown time) const { return Interpolate(target, start, time); }

  // Makes the present value the start, so that the way to a new target begins without a jump.
  void Freeze(Countdown time) { start = At(time); }
  void Settle() { start = target; }

  T target{};
  T start{};
};

// A tween with a counter of its own.
template <typename T>
struct Fade {
  constexpr Fade() = default;
  constexpr explicit Fade(T resting) : value(resting) {}

  friend constexpr bool operator==(const Fade&, const Fade&) = default;

  T Now() const { return value.At(time); }

  void To(T target, int frames) {
    value.Freeze(time);
    value.target = target;
    time.Start(frames);
  }

  Tween<T> value;
  Countdown time;
};

}  // namespace kest
