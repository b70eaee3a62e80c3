#include "runtime/presentation/pictures/picture_effects.h"

#include <cstdlib>

#include "runtime/support/game_profile.h"

namespace kest {
namespace {

constexpr int kNeutralTone = 100;
constexpr int kEndlessSwings = 100'000;

// Periods, counters and patterns stay within this, so that they can be doubled and stepped.
constexpr int kLargest = 1 << 28;

int Bounded(int value) { return std::clamp(value, -kLargest, kLargest); }

Rgb ToneOf(const PictureEffect& effect) {
  const auto channel = [](int value) { return std::clamp(value / 2 + kNeutralTone, 0, 2 * kNeutralTone); };
  return {channel(effect.value1), channel(effect.value2), channel(effect.value3)};
}

// Adds the fraction `share / whole` of the tone, in levels of 0 to 255.
void AddTone(Rgb& offset, Rgb tone, double share, double whole) {
  const auto add = [&](int& sum, int channel) {
    sum = ToInt(sum + (channel - kNeutralTone) * 255.0 * share / (100 * whole));
  };
  add(offset.red, tone.red);
  add(offset.green, tone.green);
  add(offset.blue, tone.blue);
}

void VisitTone(SaveBuffer& buffer, Rgb& tone) {
  int packed = tone.red * 0x10000 + tone.green * 0x100 + tone.blue;
  buffer(packed);
  tone = UnpackChannels(packed);
}

void VisitBounded(SaveBuffer& buffer, std::same_as<int> auto&... values) {
  buffer(values...);
  (buffer.Limit(values, -2 * kLargest, 2 * kLargest), ...);
}

void VisitByAxis(SaveBuffer& buffer, Tween<Point>& point) {
  buffer(point.target.x, point.start.x, point.target.y, point.start.y);
}

void VisitFade(SaveBuffer& buffer, Fade<Point>& fade) {
  VisitByAxis(buffer, fade.value);
  buffer(fade.time.total, fade.time.left);
}

void VisitFade(SaveBuffer& buffer, Fade<int>& fade) {
  buffer(fade.value.target, fade.value.start, fade.time.total, fade.time.left);
}

}  // namespace

void PictureEffects::Start(const PictureEffect& effect) {
  using enum PictureEffectCode;
  const int frames = Bounded(effect.frames >= 2 ? effect.frames / FrameDivisor() : effect.frames);
  const Point point{effect.value1, effect.value2};
  const auto animate = [&](PatternAnimation::Mode mode) {
    const int from = Bounded(effect.value1);
    patterns_ = {from, Bounded(effect.value2), frames, frames, mode, from};
  };

  switch (effect.code) {
    case kFlash: flash_ = {ToneOf(effect), {frames, frames}}; break;
    case kPulse: pulse_ = {ToneOf(effect), {frames, frames}}; break;
    case kTone: tone_.To(ToneOf(effect), frames); break;
    case kColorSwing: cycle_ = {ToneOf(effect), frames, 0, ColorCycle::Mode::kSwing}; break;
    case kColorSaw: cycle_ = {ToneOf(effect), frames, 0, ColorCycle::Mode::kSaw}; break;
    case kShift: shift_.To(point, frames); break;
    case kShake: shake_ = {point, effect.value3, std::max(frames, 1), 2 * std::max(frames, 1)}; break;
    case kZoomAboutPoint: StartZoomAboutPoint(point, effect.value3, frames); break;
    case kBreathe: breathing_ = {point, 2 * frames, frames, Bounded(effect.value3)}; break;
    case kPatternsOnce: animate(PatternAnimation::Mode::kOnce); break;
    case kPatternsLoop: animate(PatternAnimation::Mode::kLoop); break;
    case kPatternsSwing: animate(PatternAnimation::Mode::kForward); break;
    case kPivotOffset: pivotOffset_.To(point, frames); break;
    case kZoomFactor: zoomFactor_.To(point, frames); break;
    case kExtraAngle: extraAngle_.To(effect.value1, frames); break;
    case kExtraOpacity: extraOpacity_.To(effect.value1, frames); break;
    case kResetEffects: *this = {}; break;
    default: break;
  }
}

// At 100 % the old point has no effect, so there is nothing to travel from.
void PictureEffects::StartZoomAboutPoint(Point point, int percent, int frames) {
  zoomPoint_.start = ZoomPointPercent() == 100 ? point : ZoomPoint();
  zoomPoint_.target = point;
  zoomPercent_.To(percent, frames);
}

void PictureEffects::Update(int& pattern) {
  for (Countdown* time : {&flash_.time, &pulse_.time, &tone_.time, &shift_.time, &zoomPercent_.time, &pivotOffset_.time,
                          &zoomFactor_.time, &extraAngle_.time, &extraOpacity_.time}) {
    time->Tick();
  }
  shake_.Update();
  cycle_.Update();
  breathing_.Update();
  patterns_.Update(pattern);
}

Rgb PictureEffects::ColorOffset() const {
  Rgb offset;
  if (flash_.time.Running()) AddTone(offset, flash_.tone, 2.0 * flash_.time.left, flash_.time.total);
  if (const int half = pulse_.time.total / 2; pulse_.time.Running() && half > 0) {
    AddTone(offset, pulse_.tone, half - std::abs(pulse_.time.left - half), half);
  }
  AddTone(offset, tone_.Now(), 2, 1);
  if (cycle_.period > 0) {
    const int untilPeriod = cycle_.period - cycle_.counter;
    const int share = cycle_.mode == ColorCycle::Mode::kSwing ? std::abs(untilPeriod) : untilPeriod;
    AddTone(offset, cycle_.tone, 2.0 * share, cycle_.period);
  }
  return offset;
}

PointD PictureEffects::Shift() const { return ToDouble(shift_.Now()) + shake_.Offset(); }

PointD PictureEffects::Zoomed(PointD zoom) const {
  return zoom * ToDouble(zoomFactor_.Now()) / 100 + breathing_.ExtraZoom();
}

void PictureEffects::ColorCycle::Update() {
  if (period > 0) counter = (counter + 1) % (mode == Mode::kSwing ? 2 * period : period);
}

void PictureEffects::Shake::Update() {
  if (swings < 1 || --phase > 0) return;
  swings = swings >= kEndlessSwings ? swings ^ 1 : swings - 1;  // Odd and even tell the two sides apart.
  phase = 2 * period;
}

PointD PictureEffects::Shake::Offset() const {
  if (swings < 1) return {};
  const PointD full = ToDouble(amplitude);
  const PointD offset = phase < period ? Trunc(full * phase / period) : full - Trunc(full * (phase - period) / period);
  return offset * (swings % 2 == 1 ? 1 : -1);
}

void PictureEffects::Breathing::Update() {
  if (period > 0 && --counter <= -restFrames) counter = 2 * period;
}

PointD PictureEffects::Breathing::ExtraZoom() const {
  if (period == 0 || counter < 0) return {};
  return Trunc(ToDouble(amplitude) * (period - std::abs(counter - period)) / period);
}

void PictureEffects::PatternAnimation::Update(int& pattern) {
  if (interval < 1 || counter < 1) return;
  --counter;
  if (counter > 0) return;
  counter = interval;
  const int step = std::clamp(to - from, -1, 1);
  switch (mode) {
    case Mode::kOnce:
      if (current == to) {
        interval = 0;
      } else {
        pattern = current += step;
      }
      break;
    case Mode::kLoop: current = current == to ? from : current + step; break;
    case Mode::kForward:
    case Mode::kBackward:
      if (mode == Mode::kForward ? current == to : current == from) {
        mode = mode == Mode::kForward ? Mode::kBackward : Mode::kForward;
      }
      current += mode == Mode::kForward ? step : -step;
      break;
  }
}

void PictureEffects::VisitToneShiftAndZoom(SaveBuffer& buffer) {
  VisitTone(buffer, tone_.value.target);
  VisitTone(buffer, tone_.value.start);
  buffer(tone_.time.left, tone_.time.total);
  buffer(shift_.value.target, shift_.value.start, shift_.time.left, shift_.time.total);
  VisitByAxis(buffer, zoomPoint_);
  buffer(zoomPercent_.time.left, zoomPercent_.time.total, zoomPercent_.value.target, zoomPercent_.value.start);
}

void PictureEffects::VisitColorCycle(SaveBuffer& buffer) {
  VisitTone(buffer, cycle_.tone);
  VisitBounded(buffer, cycle_.period, cycle_.counter);
  buffer(cycle_.mode);
}

void PictureEffects::VisitBreathing(SaveBuffer& buffer) {
  buffer(breathing_.amplitude);
  VisitBounded(buffer, breathing_.counter, breathing_.period, breathing_.restFrames);
}

void PictureEffects::VisitPatternAnimation(SaveBuffer& buffer) {
  VisitBounded(buffer, patterns_.from, patterns_.to, patterns_.counter, patterns_.interval);
  buffer(patterns_.mode);
  VisitBounded(buffer, patterns_.current);
}

void PictureEffects::VisitPivotZoomAndAngle(SaveBuffer& buffer) {
  VisitFade(buffer, pivotOffset_);
  VisitFade(buffer, zoomFactor_);
  VisitFade(buffer, extraAngle_);
}

void PictureEffects::VisitExtraOpacity(SaveBuffer& buffer) { VisitFade(buffer, extraOpacity_); }

}  // namespace kest
