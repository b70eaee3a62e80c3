/*
 * Pins down how colours are packed into integer codes and split again, for the screen layouts and
 * for single pixel formats, and how half floats and lookup tables round. The screen functions take
 * no layout argument: they follow the one set last, so each group of checks sets its own first.
 * The other tests depend on no such setting.
 */
#include "media/image/color_tables.h"
#include "test_images.h"

namespace varur {
namespace {

TEST(ScreenColor, FollowsTheWayOfDrawing) {
  SetScreenColorLayout(ScreenColorLayout::kHardware);
  EXPECT_EQ(MakeScreenColorCode(255, 128, 0), 0xFFFF8000);
  // Components above 255 are not clamped: 0x101 << 8 spills into red as 0x010100, and 0x100 << 16
  // into alpha, which is full already.
  EXPECT_EQ(MakeScreenColorCode(0x100, 0x101, 0), 0xFF010100);
  EXPECT_EQ(SplitScreenColorCode(0xFF102030), (Rgba{16, 32, 48, 0}));

  SetScreenColorLayout(ScreenColorLayout::kSoftware16);
  EXPECT_EQ(MakeScreenColorCode(255, 128, 0), 0xFC00);
  EXPECT_EQ(SplitScreenColorCode(0xFFFF), (Rgba{255, 255, 255, 0}));
  EXPECT_EQ(SplitScreenColorCode(0x0841), (Rgba{8, 8, 8, 0}));

  SetScreenColorLayout(ScreenColorLayout::kSoftware32);
  EXPECT_EQ(MakeScreenColorCode(255, 0x180, 0), 0xFFFF8000);
}

TEST(FormatColor, PacksForEveryKindOfFormat) {
  constexpr Rgba kColor = {255, 128, 8, 64};
  EXPECT_EQ(MakeFormatColorCode(kFormatABGR32, kColor), 0x400880FF);
  EXPECT_EQ(MakeFormatColorCode(kFormatX1R5G5B5, kColor), 0x8000 | 31 << 10 | 16 << 5 | 1);
  EXPECT_EQ(MakeFormatColorCode(IntegerChannelFormat(2, 8), kColor), 0x80FF);
  EXPECT_EQ(MakeFormatColorCode(kFormatARGBF32, kColor), 0);
  EXPECT_EQ(MakeFormatColorCode(Pal8Format(false), {255, 255, 255}), 127);
  EXPECT_EQ(MakeFormatColorCode(Gray8Format(), {10, 20, 60}), 30);
  EXPECT_EQ(SplitFormatColorCode(kFormatA4R4G4B4, 0x8F10), (Rgba{255, 17, 0, 136}));
}

TEST(Half, TruncatesAndHasNoSpecialValues) {
  EXPECT_EQ(HalfToFloat(0x3C00), 1.0f);
  EXPECT_EQ(HalfToFloat(0xC100), -2.5f);
  // Exponent 0 is treated like any other, so negative zero reads as -2^-15.
  EXPECT_EQ(HalfToFloat(0x8000), -0x1p-15f);
  EXPECT_EQ(FloatToHalf(1.0f + 0x1.fp-11f), 0x3C00);
  EXPECT_EQ(FloatToHalf(-2.5f), 0xC100);
  // The exponent stops at 31 while the mantissa stays: 0x7C00 | 0x200.
  EXPECT_EQ(FloatToHalf(0x1.8p20f), 0x7E00);
  for (const float tiny : {0.0f, -0.0f, 1e-6f}) EXPECT_EQ(FloatToHalf(tiny), 0);
}

TEST(ColorTables, RoundDownAndSaturate) {
  EXPECT_EQ(kMultiplyTable[128][128], 64);
  EXPECT_EQ(kDivideTable[255][0], 0);
  EXPECT_EQ(kDivideTable[100][50], 255);
  EXPECT_EQ(kDivideTable[50][100], 127);
  EXPECT_EQ(ColorFromLimitedYuv(235, 128, 128).Argb(), 0xFFFEFEFE);
}

}  // namespace
}  // namespace varur
