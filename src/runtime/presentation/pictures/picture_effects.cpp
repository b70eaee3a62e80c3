/*
 * Keeps the effects that events lay over a picture. Start sets one going, Update moves them on by
 * a frame, and ColorOffset, Shift and Zoomed tell what they add at the moment, leaving the
 * picture's own colour, position and zoom alone. The state is optional: Own creates it on first
 * use, and a picture without effects does without. The Visit functions read and write it for
 * saves, where the order of the fields is the format.
 */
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

// Maps -200 to 200 onto 0 to 200 with 100 as neutral: 100 becomes 150, -200 becomes 0, and 300 is
// cut to 200. Each channel so fits the byte that VisitTone gives it.
Rgb ToneOf(const PictureEffect& effect) {
  const auto channel = [](int value) { return std::clamp(value / 2 + kNeutralTone, 0, 2 * kNeutralTone); };
  return {channel(effect.value1), channel(effect.value2), channel(effect.value3)};
}

// Adds the fraction `share / whole` of the tone, in levels of 0 to 255.
void AddTone(Rgb& offset, Rgb tone, double share, double whole) {
  const auto add = [&](int& sum, int channel) {
    // ToneOf halved the values, and callers make up for it with a doubled share: red 100 became
    // 150, and at full strength adds 50 * 255 * 2 / 100 = 255.
    sum = ToInt(sum + (channel - kNeutralTone) * 255.0 * share / (100 * whole));
  };
  add(offset.red, tone.red);
  add(offset.green, tone.green);
  add(offset.blue, tone.blue);
}

void VisitTone(SaveBuffer& buffer, Rgb& tone) {
  // Serves both directions. Reading replaces `packed`; writing leaves it alone, and unpacking
  // gives the same channels back. Neutral is 0x646464.
  int packed = tone.red * 0x10000 + tone.green * 0x100 + tone.blue;
  buffer(packed);
  tone = UnpackChannels(packed);
}

// The limit is twice kLargest because Start stores doubled periods. A period at that limit, 2^29,
// can still be doubled in an int.
void VisitBounded(SaveBuffer& buffer, std::same_as<int> auto&... values) {
  buffer(values...);
  (buffer.Limit(values, -2 * kLargest, 2 * kLargest), ...);
}

// Saved as both x and then both y, while the shift is saved as target and then start. The two
// orders can't be exchanged without misreading saves.
void VisitByAxis(SaveBuffer& buffer, Tween<Point>& point) {
  buffer(point.target.x, point.start.x, point.target.y, point.start.y);
}

void VisitFade(SaveBuffer& buffer, Fade<Point>& fade) {
  VisitByAxis(buffer, fade.value);
  // The total comes before what is left, the reverse of the order in VisitToneShiftAndZoom.
  buffer(fade.time.total, fade.time.left);
}

void VisitFade(SaveBuffer& buffer, Fade<int>& fade) {
  buffer(fade.value.target, fade.value.start, fade.time.total, fade.time.left);
}

}  // namespace

const PictureEffects::State PictureEffects::kAtRest{};

PictureEffects::State& PictureEffects::Own() { return state_ ? *state_ : state_.emplace(); }

template <typename VisitState>
void PictureEffects::VisitWith(SaveBuffer& buffer, VisitState visit) {
  // Writing a picture without effects visits a temporary, so the save gets its full set of fields
  // and the picture gains no state.
  if (!state_ && !buffer.Reading()) {
    State atRest;
    return visit(atRest);
  }
  visit(Own());
  // Compares the whole state, not just the fields of this visit, so what an earlier visit has read
  // is not lost. If all is at rest the state goes, and the next visit creates it anew.
  if (buffer.Reading() && *state_ == kAtRest) state_.reset();
}

void PictureEffects::Start(const PictureEffect& effect) {
  using enum PictureEffectCode;
  // 0 and 1 are passed on undivided, since a divisor of 2 would turn 1 into 0.
  const int frames = Bounded(effect.frames >= 2 ? effect.frames / FrameDivisor() : effect.frames);
  const Point point{effect.value1, effect.value2};
  const auto animate = [&](PatternAnimation::Mode mode) {
    const int from = Bounded(effect.value1);
    Own().patterns_ = {from, Bounded(effect.value2), frames, frames, mode, from};
  };

  switch (effect.code) {
    case kFlash: Own().flash_ = {ToneOf(effect), {frames, frames}}; break;
    case kPulse: Own().pulse_ = {ToneOf(effect), {frames, frames}}; break;
    case kTone: Own().tone_.To(ToneOf(effect), frames); break;
    case kColorSwing: Own().cycle_ = {ToneOf(effect), frames, 0, ColorCycle::Mode::kSwing}; break;
    case kColorSaw: Own().cycle_ = {ToneOf(effect), frames, 0, ColorCycle::Mode::kSaw}; break;
    case kShift: Own().shift_.To(point, frames); break;
    // At least one frame, because Offset divides by the period. The phase starts at twice the
    // period, where the offset is 0, so the picture does not jump.
    case kShake: Own().shake_ = {point, effect.value3, std::max(frames, 1), 2 * std::max(frames, 1)}; break;
    case kZoomAboutPoint: StartZoomAboutPoint(point, effect.value3, frames); break;
    // The counter starts at twice the period, where the extra zoom is 0. With 0 frames the period
    // is 0 and the effect stays idle.
    case kBreathe: Own().breathing_ = {point, 2 * frames, frames, Bounded(effect.value3)}; break;
    case kPatternsOnce: animate(PatternAnimation::Mode::kOnce); break;
    case kPatternsLoop: animate(PatternAnimation::Mode::kLoop); break;
    case kPatternsSwing: animate(PatternAnimation::Mode::kForward); break;
    case kPivotOffset: Own().pivotOffset_.To(point, frames); break;
    case kZoomFactor: Own().zoomFactor_.To(point, frames); break;
    case kExtraAngle: Own().extraAngle_.To(effect.value1, frames); break;
    case kExtraOpacity: Own().extraOpacity_.To(effect.value1, frames); break;
    case kResetEffects: state_.reset(); break;
    // The other codes have no state here and change nothing.
    default: break;
  }
}

// At 100 % the old point has no effect, so there is nothing to travel from.
void PictureEffects::StartZoomAboutPoint(Point point, int percent, int frames) {
  const Point start = ZoomPointPercent() == 100 ? point : ZoomPoint();
  State& state = Own();
  // The point is a bare pair of ends with no countdown of its own, so both are set by hand; the
  // countdown belongs to the percentage.
  state.zoomPoint_.start = start;
  state.zoomPoint_.target = point;
  state.zoomPercent_.To(percent, frames);
}

// Effects at rest stay so.
void PictureEffects::Update(int& pattern) {
  if (!state_) return;
  State& s = *state_;
  for (Countdown* time : {&s.flash_.time, &s.pulse_.time, &s.tone_.time, &s.shift_.time, &s.zoomPercent_.time,
                          &s.pivotOffset_.time, &s.zoomFactor_.time, &s.extraAngle_.time, &s.extraOpacity_.time}) {
    time->Tick();
  }
  s.shake_.Update();
  s.cycle_.Update();
  s.breathing_.Update();
  s.patterns_.Update(pattern);
  // An effect counts as active while it moves or when it rests away from neutral, so a return to
  // neutral is still shown to its end. The flags are set here and not in Start: a zoom factor that
  // was inactive has no effect until the next Update.
  s.pivotActive_ = s.pivotOffset_.time.Running() || s.pivotOffset_.value.target != Point{};
  s.zoomFactorActive_ = s.zoomFactor_.time.Running() || s.zoomFactor_.value.target != Point{100, 100};
  s.angleOrOpacityActive_ = s.extraAngle_.time.Running() || s.extraOpacity_.time.Running() ||
                            s.extraAngle_.value.target != 0 || s.extraOpacity_.value.target != 0;
}

Rgb PictureEffects::ColorOffset() const {
  const State& s = Read();
  Rgb offset;
  // Strongest at the start, when all the time is left, and fading evenly to nothing.
  if (s.flash_.time.Running()) AddTone(offset, s.flash_.tone, 2.0 * s.flash_.time.left, s.flash_.time.total);
  // Rises and falls: with a total of 60 the share is 0 at 60 left, 30 of 30 at 30 left and 0 again
  // at the end. A total of 1 has a half of 0, which would be divided by.
  if (const int half = s.pulse_.time.total / 2; s.pulse_.time.Running() && half > 0) {
    AddTone(offset, s.pulse_.tone, half - std::abs(s.pulse_.time.left - half), half);
  }
  AddTone(offset, s.tone_.Now(), 2, 1);
  if (s.cycle_.period > 0) {
    const int untilPeriod = s.cycle_.period - s.cycle_.counter;
    // With a period of 4 the swing gives 4, 3, 2, 1, 0, 1, 2, 3 quarters and starts over, and the
    // saw 4, 3, 2, 1 before it jumps back to full.
    const int share = s.cycle_.mode == ColorCycle::Mode::kSwing ? std::abs(untilPeriod) : untilPeriod;
    AddTone(offset, s.cycle_.tone, 2.0 * share, s.cycle_.period);
  }
  return offset;
}

PointD PictureEffects::Shift() const { return ToDouble(Read().shift_.Now()) + Read().shake_.Offset(); }

PointD PictureEffects::Zoomed(PointD zoom) const {
  const PointD factor = Read().zoomFactorActive_ ? ToDouble(Read().zoomFactor_.Now()) : PointD{100, 100};
  // The factor multiplies, then breathing adds percentage points: zoom 200 with factor 50 and 10
  // of breathing is 110.
  return zoom * factor / 100 + Read().breathing_.ExtraZoom();
}

void PictureEffects::ColorCycle::Update() {
  if (period > 0) counter = (counter + 1) % (mode == Mode::kSwing ? 2 * period : period);
}

void PictureEffects::Shake::Update() {
  // The phase counts down only while swings are left.
  if (swings < 1 || --phase > 0) return;
  // From 100'000 on, flipping the lowest bit changes the side without using up a swing: 100'000
  // and 100'001 alternate for ever.
  swings = swings >= kEndlessSwings ? swings ^ 1 : swings - 1;  // Odd and even tell the two sides apart.
  phase = 2 * period;
}

PointD PictureEffects::Shake::Offset() const {
  if (swings < 1) return {};
  const PointD full = ToDouble(amplitude);
  // Out during the first period and back during the second. With amplitude 10 and period 5, phase
  // 10 gives 0, phase 8 gives 4, phase 5 gives 10 and phase 3 gives 6.
  const PointD offset = phase < period ? Trunc(full * phase / period) : full - Trunc(full * (phase - period) / period);
  return offset * (swings % 2 == 1 ? 1 : -1);
}

void PictureEffects::Breathing::Update() {
  // Below 0 the counter measures the rest. With a period of 10 and a rest of 5 it runs from 20
  // down to -4 and starts again at 20.
  if (period > 0 && --counter <= -restFrames) counter = 2 * period;
}

PointD PictureEffects::Breathing::ExtraZoom() const {
  if (period == 0 || counter < 0) return {};
  // Grows and shrinks evenly: amplitude 20 with period 10 gives 0 at counter 20, 10 at 15, 20 at
  // 10 and 10 at 5.
  return Trunc(ToDouble(amplitude) * (period - std::abs(counter - period)) / period);
}

void PictureEffects::PatternAnimation::Update(int& pattern) {
  if (interval < 1 || counter < 1) return;
  --counter;
  if (counter > 0) return;
  counter = interval;
  // Patterns can run downwards: from 5 to 2 steps by -1. Equal ends give 0 and the pattern stays.
  const int step = std::clamp(to - from, -1, 1);
  switch (mode) {
    case Mode::kOnce:
      if (current == to) {
        // Ends the animation, as an interval below 1 stops Update at its first line.
        interval = 0;
      } else {
        // Only this mode writes the picture's own pattern, which so keeps the last one reached.
        // The others move just `current`.
        pattern = current += step;
      }
      break;
    case Mode::kLoop: current = current == to ? from : current + step; break;
    case Mode::kForward:
    case Mode::kBackward:
      // Turns before stepping, so neither end is held twice: from 1 to 3 it runs 1, 2, 3, 2, 1, 2.
      if (mode == Mode::kForward ? current == to : current == from) {
        mode = mode == Mode::kForward ? Mode::kBackward : Mode::kForward;
      }
      current += mode == Mode::kForward ? step : -step;
      break;
  }
}

void PictureEffects::VisitToneShiftAndZoom(SaveBuffer& buffer) {
  VisitWith(buffer, [&](State& s) {
    VisitTone(buffer, s.tone_.value.target);
    VisitTone(buffer, s.tone_.value.start);
    buffer(s.tone_.time.left, s.tone_.time.total);
    buffer(s.shift_.value.target, s.shift_.value.start, s.shift_.time.left, s.shift_.time.total);
    VisitByAxis(buffer, s.zoomPoint_);
    buffer(s.zoomPercent_.time.left, s.zoomPercent_.time.total, s.zoomPercent_.value.target,
           s.zoomPercent_.value.start);
  });
}

void PictureEffects::VisitColorCycle(SaveBuffer& buffer) {
  VisitWith(buffer, [&](State& s) {
    VisitTone(buffer, s.cycle_.tone);
    VisitBounded(buffer, s.cycle_.period, s.cycle_.counter);
    buffer(s.cycle_.mode);
  });
}

void PictureEffects::VisitBreathing(SaveBuffer& buffer) {
  VisitWith(buffer, [&](State& s) {
    buffer(s.breathing_.amplitude);
    // The counter comes before the period here, but after it in VisitColorCycle.
    VisitBounded(buffer, s.breathing_.counter, s.breathing_.period, s.breathing_.restFrames);
  });
}

void PictureEffects::VisitPatternAnimation(SaveBuffer& buffer) {
  VisitWith(buffer, [&](State& s) {
    VisitBounded(buffer, s.patterns_.from, s.patterns_.to, s.patterns_.counter, s.patterns_.interval);
    buffer(s.patterns_.mode);
    VisitBounded(buffer, s.patterns_.current);
  });
}

void PictureEffects::VisitPivotZoomAndAngle(SaveBuffer& buffer) {
  VisitWith(buffer, [&](State& s) {
    VisitFade(buffer, s.pivotOffset_);
    VisitFade(buffer, s.zoomFactor_);
    VisitFade(buffer, s.extraAngle_);
  });
}

void PictureEffects::VisitExtraOpacity(SaveBuffer& buffer) {
  VisitWith(buffer, [&](State& s) { VisitFade(buffer, s.extraOpacity_); });
}

}  // namespace kest
