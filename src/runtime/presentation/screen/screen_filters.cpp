/*
 * Redirects a frame into an own buffer, filters it there in place and copies it to the back
 * screen. ApplyFilters is called at three stages of a frame, in the order of FilterStage, and
 * filtersOn has to stay the same between them, or the buffer is not copied out. The map filter
 * runs before the later drawing, so the screen filter works on pixels that it has already changed.
 */
#include "runtime/presentation/screen/screen_filters.h"

#include <algorithm>
#include <cstdint>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph_load.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

constexpr int kStrongestFadingBlur = 1600;
constexpr int kStrongestNarrowBlur = 800;

// Far beyond any visible effect; it only keeps the arithmetic in range.
int Bounded(int value) { return std::clamp(value, -1'000'000, 1'000'000); }

template <typename T>
int Faded(int value, int from, const FilterFade<T>& fade) {
  const int duration = std::max(fade.duration, 1);
  // Moves from `from` to `value` as `remaining` falls: from 0 to 100 with 15 of 60 frames left
  // gives 100 - 25 = 75. The product is taken in 64 bits because bounded values times a long
  // duration exceed an int.
  return value + static_cast<int>(std::int64_t{from - value} * std::clamp(fade.remaining, 0, duration) / duration);
}

// By whole turns into lowest...lowest + 360, both ends included.
int WrapHue(int hue, int lowest) {
  const int highest = lowest + 360;
  // Rounds the excess up to whole turns: with lowest 0, 400 becomes 40, but 360 stays. With lowest
  // -180, -200 becomes 160.
  if (hue > highest) return hue - (hue - highest + 359) / 360 * 360;
  return hue < lowest ? hue + (lowest - hue + 359) / 360 * 360 : hue;
}

}  // namespace

std::optional<varur::filter::Hsb> CurrentHsbFilter(const FilterLayer& layer) {
  const FilterFade<Hsb>& fade = layer.hsb;
  const bool fading = fade.remaining != fade.duration;
  const auto current = [&](int Hsb::* part) {
    const int value = Bounded(fade.value.*part);
    return fading ? Faded(value, Bounded(fade.from.*part), fade) : value;
  };
  const Hsb shown = {current(&Hsb::hue), current(&Hsb::saturation), current(&Hsb::brightness)};
  // A count still equal to a positive duration is a fade that has not begun, and a relative filter
  // is left out until it does. With both at 0 there is no fade, and the value holds at once.
  const bool aboutToFade = !fading && fade.remaining > 0;
  if (!layer.absoluteHue && (aboutToFade || shown == Hsb{})) return std::nullopt;
  return varur::filter::Hsb{.kind = layer.absoluteHue ? 1 : 0,
                            .hue = WrapHue(shown.hue, layer.absoluteHue ? 0 : -180),
                            .saturation = shown.saturation,
                            .brightness = shown.brightness};
}

std::optional<varur::filter::Gauss> CurrentBlurFilter(const FilterLayer& layer) {
  const FilterFade<int>& fade = layer.blur;
  int strength = Bounded(fade.value) * 100;
  if (fade.remaining != fade.duration) {
    // The cap applies to fades only: from 20 to 0 with 54 of 60 frames left would be 1800 and
    // becomes 1600. A settled value is not capped.
    strength = std::min(Faded(strength, Bounded(fade.from) * 100, fade), kStrongestFadingBlur);
  } else if (fade.remaining > 0) {
    return std::nullopt;
  }
  if (strength == 0) return std::nullopt;
  return varur::filter::Gauss{.pixelWidth = strength <= kStrongestNarrowBlur ? 8 : 16, .strength = strength};
}

void ScreenFilters::ApplyFilters(const ScreenState& screen, FilterStage stage) {
  if (stage == FilterStage::kBeforeFrame) {
    if (screen.filtersOn) MakeScreenBuffer();
    // Set with the filters off as well, so that a frame after they are turned off goes to the back
    // screen again. It is also the fallback when there is no buffer.
    varur::SetDrawTargetScreen(screen.filtersOn && screenBuffer_ ? screenBuffer_.Get() : varur::kBackScreen);
    return;
  }
  if (!screen.filtersOn || !screenBuffer_) return;

  Filter(stage == FilterStage::kAfterMap ? screen.mapFilter : screen.screenFilter);
  if (stage == FilterStage::kAfterFrame) {
    varur::SetDrawTargetScreen(varur::kBackScreen);
    // Whatever was drawn last, a fading transition for one, has left its settings behind.
    varur::SetBlendModeAndParam(varur::BlendMode::kNone, 255);
    varur::SetBrightnessColor(255, 255, 255);
    varur::DrawGraphAt({}, screenBuffer_.Get(), false);
  }
}

void ScreenFilters::MakeScreenBuffer() {
  // Made on first use and then kept, even while the filters are off.
  if (!screenBuffer_)
    screenBuffer_ = varur::OwnedHandle(varur::CreateDrawableScreenGraph(ScreenRect().Extent(), false));
}

void ScreenFilters::Filter(const FilterLayer& layer) const {
  if (const auto hsb = CurrentHsbFilter(layer)) varur::FilterGraphInPlace(screenBuffer_.Get(), *hsb);
  if (const auto blur = CurrentBlurFilter(layer)) varur::FilterGraphInPlace(screenBuffer_.Get(), *blur);
}

}  // namespace kest
