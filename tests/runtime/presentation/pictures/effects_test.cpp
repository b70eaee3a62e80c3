/*
 * Plays picture effects one update at a time and compares one reading per frame with values worked
 * out beforehand. Each table row pairs an effect with the Reading that shows it, and Play gathers
 * that reading before each update. Further tests restart effects that are still under way and run
 * a shift at half the frame rate. The tests drive PictureEffects directly, without a picture list.
 */
#include "runtime/presentation/pictures/picture_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

using enum PictureEffectCode;
using Reading = double (*)(const PictureEffects&, int pattern);

// A lambda converts only to a function pointer with its own return type, so readings of other
// number types spell out double.
constexpr Reading kRedOffset = [](const PictureEffects& e, int) -> double { return e.ColorOffset().red; };
constexpr Reading kShiftY = [](const PictureEffects& e, int) { return e.Shift().y; };
constexpr Reading kZoomY = [](const PictureEffects& e, int) { return e.Zoomed({100, 50}).y; };
constexpr Reading kPattern = [](const PictureEffects& e, int pattern) -> double { return e.ShownPattern(pattern); };
constexpr Reading kAngle = [](const PictureEffects& e, int) -> double { return e.ExtraAngle(); };
constexpr Reading kOpacity = [](const PictureEffects& e, int) -> double { return e.ExtraOpacity(); };
constexpr Reading kPivotX = [](const PictureEffects& e, int) -> double { return e.PivotOffset().x; };

// The value at once, and after each update.
std::vector<double> Play(PictureEffects& effects, Reading read, std::size_t count) {
  std::vector<double> values;
  int pattern = 9;
  // The update follows each reading, the last one too, so the effects end up count updates further
  // on and a second Play goes on from there.
  for (; values.size() < count; effects.Update(pattern)) values.push_back(read(effects, pattern));
  return values;
}

TEST(PictureEffects, RunFrameByFrame) {
  // Colour strengths count 2.55 per percent: a flash of 200 starts at 510 and loses 102 in each of
  // 5 updates, and a tone of -999 stops at -510, as -200 would. A shift of 10 in 3 updates reads 4
  // and 7 for 3.33 and 6.67.
  const struct {
    PictureEffect effect;
    Reading read;
    std::vector<double> values;
  } cases[] = {
      {{kFlash, 200, 0, 0, 5}, kRedOffset, {510, 408, 306, 204, 102, 0, 0}},
      {{kPulse, 200, 0, 0, 4}, kRedOffset, {0, 127, 255, 127, 0}},
      {{kPulse, 200, 0, 0, 1}, kRedOffset, {0, 0}},
      {{kTone, -999, 0, 0, 4}, kRedOffset, {0, -127, -255, -382, -510, -510}},
      {{kColorSwing, 40, 0, 0, 2}, kRedOffset, {102, 51, 0, 51, 102, 51}},
      {{kColorSaw, 40, 0, 0, 2}, kRedOffset, {102, 51, 102, 51}},
      {{kShift, 0, 10, 0, 3}, kShiftY, {0, 4, 7, 10, 10}},
      {{kShake, 0, 8, 3, 2}, kShiftY, {0, 4, 8, 4, 0, -4, -8, -4, 0, 4, 8, 4, 0, 0, 0}},
      {{kShake, 0, 8, 100'000, 0}, kShiftY, {0, -8, 0, 8, 0, -8, 0, 8}},
      {{kBreathe, 0, 10, 2, 2}, kZoomY, {50, 55, 60, 55, 50, 50, 50, 55}},
      {{kZoomFactor, 100, 300, 0, 2}, kZoomY, {50, 100, 150, 150}},
      {{kExtraAngle, 900, 0, 0, 2}, kAngle, {0, 450, 900, 900}},
      // These four reach the picture from the update after they start, also when they take no time.
      {{kZoomFactor, 100, 300, 0, 0}, kZoomY, {50, 150, 150}},
      {{kExtraAngle, 900, 0, 0, 0}, kAngle, {0, 900, 900}},
      {{kExtraOpacity, -50, 0, 0, 0}, kOpacity, {0, -50, -50}},
      {{kPivotOffset, 30, 0, 0, 0}, kPivotX, {0, 30, 30}},
      {{kPatternsOnce, 1, 3, 0, 2}, kPattern, {1, 1, 2, 2, 3, 3, 3, 3, 3}},
      {{kPatternsLoop, 4, 2, 0, 1}, kPattern, {4, 3, 2, 4, 3}},
      {{kPatternsSwing, 1, 3, 0, 1}, kPattern, {1, 2, 3, 2, 1, 2, 3}},
  };
  for (const auto& [effect, read, values] : cases) {
    SCOPED_TRACE(static_cast<int>(effect.code));
    PictureEffects effects;
    effects.Start(effect);
    EXPECT_EQ(Play(effects, read, values.size()), values);
    effects.Start({kResetEffects});
    // After a reset the reading must match that of effects which never ran.
    EXPECT_EQ(read(effects, 9), read(PictureEffects{}, 9));
  }
}

TEST(PictureEffects, ANewTargetIsApproachedFromThePresentValue) {
  PictureEffects effects;
  effects.Start({kShift, 0, 100, 0, 10});
  effects.Start({kZoomAboutPoint, 40, 0, 200, 10});
  EXPECT_EQ(effects.ZoomPoint().x, 40);
  // Four of ten updates bring the shift to 40 and the zoom to 140 %.
  Play(effects, kShiftY, 4);
  effects.Start({kShift, 0, 0, 0, 2});
  effects.Start({kZoomAboutPoint, 80, 0, 100, 4});
  EXPECT_EQ(Play(effects, kShiftY, 3), (std::vector<double>{40, 20, 0}));
  // Three of four updates give 40 + 40 x 3 / 4 = 70 for the point, and 140 - 40 x 3 / 4 = 110 for
  // the percentage.
  EXPECT_EQ(effects.ZoomPoint().x, 70);
  EXPECT_EQ(effects.ZoomPointPercent(), 110);
}

TEST(PictureEffects, LastAsLongAtHalfTheFrameRate) {
  const test::ScopedProcessState process({.frameDivisor = 2});
  // With a divisor of 2, 10 frames become 5 updates of 20 each and 3 frames become one. A single
  // frame still takes one update, so its first reading is 0.
  for (const auto& [frames, afterOne] : {std::pair{1, 100.0}, {3, 100.0}, {10, 20.0}}) {
    PictureEffects effects;
    effects.Start({kShift, 0, 100, 0, frames});
    EXPECT_EQ(Play(effects, kShiftY, 2), (std::vector{0.0, afterOne})) << frames;
  }
}

}  // namespace
}  // namespace kest
