/*
 * Runs picture filters on a Direct3D 11 device. A filter list is applied, copied and then cleared,
 * and the copy must still give the inverted image by itself, while the cleared list shows the
 * image unchanged.
 */
#include <gtest/gtest.h>

#include "media/graphics/draw_target.h"
#include "runtime/presentation/pictures/picture_filters.h"
#include "support/map_stage/map_stage.h"

namespace kest {
namespace {

// On a device the private copy is drawn from the shared image, where software reads the file again.
TEST(PictureFiltersOnDevice, FilterTheirOwnCopyOnceAndKeepItsTransparency) {
  const test::RunningGraphics library(varur::GraphicsApi::kDirect3D11);
  std::filesystem::create_directory("Data");
  // The left half is opaque red, the right half red with an alpha of 0.
  test::WriteGameImage("half.png", {16, 16}, [](int x, int) { return x < 8 ? 0xFFFF0000 : 0x00FF0000; });
  PictureImageCache images;
  const auto image = images.LoadPictureImage("half.png", {}, ScreenCaptures{}).image;
  ASSERT_TRUE(image);

  PictureFilters original;
  original.Add({PictureEffectCode::kInvert});
  original.Apply(*image);
  PictureFilters copy = original;
  original.Clear();

  const int filtered = copy.Apply(*image).Cell(0);
  // Filtering must leave the back screen as the draw target.
  EXPECT_EQ(varur::GetDrawTargetScreen(), varur::kBackScreen);
  const test::Picture drawn = test::DrawnPicture(filtered, 0x102030);
  EXPECT_EQ(drawn.At(2, 2), 0x00FFFFu);
  // The background shows through where the image is transparent.
  EXPECT_EQ(drawn.At(12, 2), 0x102030u);
  EXPECT_EQ(test::DrawnPicture(original.Apply(*image).Cell(0)).At(2, 2), 0xFF0000u);
}

}  // namespace
}  // namespace kest
