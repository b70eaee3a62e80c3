// Tone, flash, filters, captures, transitions and masks, as they come out on the screen.
#include <gtest/gtest.h>

#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph.h"
#include "media/graphics/screen.h"
#include "runtime/presentation/screen/screen_captures.h"
#include "runtime/presentation/screen/screen_color.h"
#include "runtime/presentation/screen/screen_filters.h"
#include "support/map_stage/map_stage.h"

namespace kest {
namespace {

using varur::MaskCombine;

// Row 0 names an image that the tests needing it write themselves; row 1 names one that is not
// written, for the failure case.
test::GameBuilder GameWithRule() {
  test::GameBuilder game;
  game.AddMap({8, 6});
  game.system[system_type::kRuleImages].AddRow({"rule.png"});
  game.system[system_type::kRuleImages].AddRow({"gone.png"});
  return game;
}

// Resets the blend mode first, since a mode left by an earlier drawing step would mix the colour
// with what is already there.
void Paint(int red, int green, int blue) {
  varur::SetBlendModeAndParam(varur::BlendMode::kNone, 255);
  varur::FillRectangleShape(ScreenRect(), varur::MakeScreenColorCode(red, green, blue));
}

// The default point lies outside the rectangle from (20, 20) to (40, 40) that the filter test
// draws later.
std::uint32_t PixelAt(int x = 5, int y = 5) { return test::ReadDrawTarget().At(x, y); }

class ScreenEffects : public testing::Test, protected test::MapStage {
 protected:
  ScreenEffects() : MapStage(GameWithRule()) {}

  // The next frame of a transition from a white screen to a black one.
  void StepTransition() {
    system.transition.Update();
    Paint(0, 0, 0);
    system.transition.DrawTransition();
  }

  // The white must be painted before Start, because what stands on the draw target at that moment
  // becomes the old screen.
  void StartTransition(int rule, int frames) {
    system.transition.SetTransitionRule(play.data.databases.system, rule, frames, 0);
    Paint(255, 255, 255);
    system.transition.Start();
  }
};

TEST_F(ScreenEffects, ToneDimsThenAddsAndTheFlashFades) {
  // The negative part is set as brightness before painting, and the positive parts are added
  // afterwards: 255 - 100 = 155, 100 + 50 = 150, and 250 + 50 stops at 255, which makes 0x9B96FF.
  ApplyToneBrightness({-100, 50, 50});
  Paint(255, 100, 250);
  DrawToneAddition({-100, 50, 50});
  EXPECT_LE(test::ColorDistance(PixelAt(), 0x9B96FF), 1);

  // One of four frames passes, so red is 255 x 3 / 4 = 191, or 0xBF. The negative blue counts as
  // 0.
  screen.Flash({255, 0, -5}, 4);
  screen.UpdateTone();
  Paint(0, 0, 0);
  DrawFlash(screen);
  EXPECT_LE(test::ColorDistance(PixelAt(), 0xBF0000), 1);
}

TEST_F(ScreenEffects, TheMapFilterSparesWhatIsDrawnLater) {
  screen.filtersOn = true;
  // A hue turned by 120 makes red come out green, so a red pixel afterwards is one the filter did
  // not touch.
  screen.mapFilter.hsb.value.hue = 120;
  ScreenFilters filters;
  for (int pass = 0; pass < 2; ++pass) {
    filters.ApplyFilters(screen, FilterStage::kBeforeFrame);
    Paint(255, 0, 0);
    filters.ApplyFilters(screen, FilterStage::kAfterMap);
    varur::FillRectangleShape({20, 20, 40, 40}, varur::MakeScreenColorCode(255, 0, 0));
    // A faint blend left over from other drawing must not thin out the picture in the last stage.
    varur::SetBlendModeAndParam(varur::BlendMode::kAlpha, 10);
    filters.ApplyFilters(screen, FilterStage::kAfterFrame);

    EXPECT_EQ(varur::GetDrawTargetScreen(), varur::kBackScreen);
    EXPECT_LE(test::ColorDistance(PixelAt(), 0x00FF00), 2);
    EXPECT_EQ(PixelAt(30, 30), 0xFF0000U);
    // The second pass uses the same filters object after a mode change, so it has to cope with the
    // loss of its screens.
    ASSERT_EQ(varur::ReapplyScreenMode(), 0);
  }
}

TEST_F(ScreenEffects, CapturesAreTakenOnRequestOnceAFrame) {
  ScreenCaptures captures;
  // Asks for the graph on each call, so that it still reads the right one after RestoreGraphs.
  const auto captured = [&] { return test::DrawnPicture(captures.Graph(CaptureSlot::kMap)).At(5, 5); };
  Paint(1, 2, 3);
  EXPECT_TRUE(captures.CaptureScreen(screen, CaptureSlot::kMap));
  // A request in the frame of the last capture is put off, not lost: it is met after UpdateTone
  // has begun the next frame, and is then used up.
  screen.Capture(CaptureSlot::kMap).requested = true;
  EXPECT_FALSE(captures.CaptureScreen(screen, CaptureSlot::kMap));
  EXPECT_EQ(captured(), 0x010203U);

  screen.UpdateTone();
  Paint(4, 5, 6);
  EXPECT_TRUE(captures.CaptureScreen(screen, CaptureSlot::kMap));
  screen.UpdateTone();
  EXPECT_FALSE(captures.CaptureScreen(screen, CaptureSlot::kMap));
  // The second capture must reuse the graph of the first rather than add another.
  EXPECT_EQ(varur::GetGraphHandleCount(), 1);

  ASSERT_EQ(varur::ReapplyScreenMode(), 0);
  captures.RestoreGraphs();
  EXPECT_EQ(captured(), 0x040506U);
  EXPECT_EQ(captures.Graph(CaptureSlot::kScreenshot), -1);
}

TEST_F(ScreenEffects, AnEvenTransitionFadesAndEnds) {
  StartTransition(-1, 30);
  // The first step already leaves 28 of the 30 frames, a level of 28 x 255 / 30 = 238. At 0 the
  // transition is still active, and it takes one more step to end it.
  for (int remaining = 28; remaining >= 0; --remaining) {
    StepTransition();
    const int level = remaining * 255 / 30;
    ASSERT_NEAR(PixelAt() & 0xFF, level, 1) << remaining;
    ASSERT_TRUE(system.transition.Active());
  }
  StepTransition();
  EXPECT_FALSE(system.transition.Active());
}

TEST_F(ScreenEffects, ARuleRowWithoutItsImageHoldsTheOldScreenToTheEnd) {
  // Without its image the rule gives no pixel leave to change, so white stays until the step that
  // ends the transition and then gives way to black at once.
  StartTransition(1, 30);
  for (int remaining = 28; remaining >= 0; --remaining) {
    StepTransition();
    ASSERT_EQ(PixelAt(), 0xFFFFFFU) << remaining;
    ASSERT_TRUE(system.transition.Active());
  }
  StepTransition();
  EXPECT_FALSE(system.transition.Active());
  EXPECT_EQ(PixelAt(), 0U);
}

TEST_F(ScreenEffects, ARuleImageLeadsItsTransitionToTheEnd) {
  // The image is a ramp from 0 at the left to 254 at the right. Dark parts change first: after
  // nine steps x = 4 shows the new screen and x = 124 still the old one.
  test::WriteGameImage("rule.png", {128, 96}, [](int x, int) { return 0xFF000000 | 0x020202U * x; });
  StartTransition(0, 20);
  // Choosing another rule now must not disturb the transition that is running.
  system.transition.SetTransitionRule(play.data.databases.system, -1, 20, 0);
  for (int frame = 0; frame < 9; ++frame) StepTransition();
  test::KeepDrawTarget("transition-rule");
  EXPECT_EQ(PixelAt(4), 0U);
  EXPECT_LE(test::ColorDistance(PixelAt(124), 0xFFFFFF), 1);

  // Started while the first still runs, the second waits for it. After 9 + 25 = 34 steps the first
  // 20 frames are over but not the second 20; after 44 both are.
  system.transition.Start();
  for (int frame = 0; frame < 25; ++frame) StepTransition();
  EXPECT_TRUE(system.transition.Active()) << "the second follows the first";
  for (int frame = 0; frame < 10; ++frame) StepTransition();
  EXPECT_FALSE(system.transition.Active());
  EXPECT_EQ(varur::GetGraphHandleCount(), 1) << "only the still is left";
}

TEST_F(ScreenEffects, AskingForTheRuleAgainKeepsTheChoiceAndItsTiming) {
  test::WriteGameImage("rule.png", {128, 96}, [](int x, int) { return 0xFF000000 | 0x020202U * x; });
  for (const int rule : {-1, 0}) {
    system.transition.SetTransitionRule(play.data.databases.system, rule, 20, 1);
    // The 50 frames and the option 0 passed along with kReloadRule must be ignored.
    system.transition.SetTransitionRule(play.data.databases.system, ScreenTransition::kReloadRule, 50, 0);
    EXPECT_EQ(system.transition.Frames(), 20) << rule;
    EXPECT_EQ(system.transition.Option(), 1) << rule;

    Paint(255, 255, 255);
    system.transition.Start();
    for (int frame = 0; frame < 9; ++frame) StepTransition();
    if (rule < 0) {
      // Ten of the twenty frames are left: the old screen is drawn with the blend parameter 10 x 255 / 20.
      const int parameter = 10 * 255 / 20;
      EXPECT_NEAR(PixelAt(4) & 0xFF, parameter, 1) << "still an even fade";
    } else {
      EXPECT_EQ(PixelAt(4), 0U) << "still led by the rule image";
    }
    for (int frame = 0; frame < 20; ++frame) StepTransition();
    ASSERT_FALSE(system.transition.Active());
  }
}

TEST_F(ScreenEffects, MasksAreReplayedWhereTheyWereStamped) {
  SetGameProfile({.screenWidth = 128, .screenHeight = 96, .drawScale = 2, .chipSize = 16});
  test::WriteGameImage("hole.png", {20, 20}, [](int, int) { return 0xFF000000; });
  masks.LoadTransitionMask("hole.png", {0, 0}, MaskCombine::kAnd, MaskAnchor::kTopLeft);
  // Wipes the first stamp, so neither the picture below nor the replay may show a hole at the top
  // left.
  masks.Clear(true);
  masks.LoadTransitionMask("hole.png", {30, 20}, MaskCombine::kAnd, MaskAnchor::kCenter);
  for (int i = 0; i < 2; ++i) masks.LoadTransitionMask("gone.png", {}, MaskCombine::kOr, MaskAnchor::kTopLeft);
  EXPECT_EQ(errors.windows.size(), 1U);

  // Blackens the target with masking 0, then paints white after selecting 1 and 2, so the white
  // pixels are those that the mask leaves open.
  const auto openArea = [&] {
    masks.SelectMasking(0);
    Paint(0, 0, 0);
    masks.SelectMasking(1);
    masks.SelectMasking(2);
    Paint(255, 255, 255);
    masks.SelectMasking(0);
    return test::ReadDrawTarget();
  };
  const test::Picture stamped = openArea();
  // The position is scaled but the image is not: (30, 20) becomes (60, 40), and a 20 x 20 hole
  // around it reaches from (50, 30) to (69, 49), 400 pixels.
  EXPECT_EQ(std::ranges::count(stamped.pixels, 0xFFFFFFU), 400);
  EXPECT_EQ(stamped.At(50, 30) & stamped.At(69, 49), 0xFFFFFFU);

  ASSERT_EQ(varur::ReapplyScreenMode(), 0);
  masks.ReplayMaskEffects();
  EXPECT_EQ(openArea(), stamped);
  masks.FreeAllTransitionMasks();
  // Once the masks are freed nothing holds the white back, so no black pixel may remain.
  EXPECT_EQ(std::ranges::count(openArea().pixels, 0U), 0);
}

}  // namespace
}  // namespace kest
