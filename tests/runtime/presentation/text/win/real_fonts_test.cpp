/*
 * Draws a message window and its choice with real image files and the default fonts, once per
 * graphics interface, then compares the pixels in the draw target with the layout that the message
 * reports.
 */
#include "../text_stage.h"

namespace kest {
namespace {

using varur::GraphicsApi;

class RealFonts : public WindowStage, public testing::WithParamInterface<GraphicsApi> {
 protected:
  RealFonts() : WindowStage(GetParam()) {}
};

TEST_P(RealFonts, ShowAMessageWithItsChoice) {
  constexpr std::uint32_t kSkin = 0x203060;
  // x % 11 is 0 only for 0 and 11 here, so the 12 by 12 skin gets a border one pixel wide around a
  // plain middle.
  WriteImage("skin.png", {12, 12}, [](int x, int y) { return x % 11 == 0 || y % 11 == 0 ? 0xC0C0C0 : kSkin; });
  WriteImage("cursor.png", {6, 6}, 0x5070C0);
  WriteImage("BasicData/icon001.png", {16, 16}, 0xFFC000);
  UseImage(WindowImage::kChoiceSkin, "skin.png", 1);
  UseImage(WindowImage::kChoiceCursor, "cursor.png", 1);
  icons.LoadIconImages();
  basic.language = 1;
  fonts.ChooseDefaultFonts(basic, screen);
  screen.rubyFontSize = 10;

  Say("\\>The \\f[30]gate\\f[20] is shut. \\i[1] \\E\\cE[2]Edged\\N, \\sh+\\cS[2]shadowed\\sh-, \\A+smooth\\A-.\n"
      "\\my[8]\\r[東京,とうきょう]へ\\r[出発,ごー]します。\n<R>\\c[1]Right");
  Ask({"Open it", "<C>やめる", "Ask the keeper"});
  system.choiceWithMessage = true;
  Step(20);
  test::KeepDrawTarget(GetParam() == GraphicsApi::kSoftware ? "text_windows_software" : "text_windows_hardware");

  const test::Picture picture = test::ReadDrawTarget();
  const std::span<const TextLine> lines = message.Text().Lines();
  ASSERT_EQ(lines.size(), 3u);
  const varur::Rect right = Ink(picture, kRed);
  EXPECT_NEAR(right.right, 16 + lines[0].width, 4);
  EXPECT_NEAR(right.top, 304 + lines[2].top, 8);
  // The edges of a shape centred in a picture 640 wide add up to 640, as 200 and 440 do.
  EXPECT_NEAR(Ink(picture, kSkin).left + Ink(picture, kSkin).right, 640, 1);
  EXPECT_EQ(system.choiceSelection, 0);
  EXPECT_EQ(errors.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Drawn, RealFonts, testing::Values(GraphicsApi::kSoftware, GraphicsApi::kDirect3D11));

}  // namespace
}  // namespace kest
