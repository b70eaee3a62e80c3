#include <objbase.h>

#include "../test_files.h"
#include "media/image/win/dib.h"

namespace varur {
namespace {

TEST(SystemDecoders, TakeWhatOursRefuseWhileTheModuleRuns) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  EXPECT_FALSE(LoadImageToBaseImage(Fixture("system.gif")));
  ASSERT_EQ(InitBaseImageManager(), 0);
  EXPECT_EQ(InitBaseImageManager(), -1);

  EXPECT_EQ(ErrorAgainstWriter("system.gif"), 0);
  EXPECT_FALSE(LoadImageToBaseImage(Text("not an image at all")));
  const Bytes oldStyleBmp = Join({Text("BM"), Words({30, 0, 26, 12, 0x10001, 0x180001, 0x102030})});
  EXPECT_EQ(LoadedValues(oldStyleBmp), Values{0x102030});

  EXPECT_EQ(TermBaseImageManager(), 0);
  EXPECT_EQ(TermBaseImageManager(), -1);
  CoUninitialize();
}

TEST(SystemDecoders, ConvertUnusualBitFields) {
  const Values redLowest = {0xFF, 0xFF00, 0xFF0000};
  EXPECT_EQ(LoadedValues(BmpFile({1, 2}, 32, 3, redLowest, {1, 2, 3, 0, 4, 5, 6, 0})), (Values{0x040506, 0x010203}));
  EXPECT_FALSE(LoadImageToBaseImage(BmpFile({1, 2}, 32, 3, redLowest, {1, 2, 3, 0})));
}

TEST(Dib, BorrowsPixelsOnlyWhereTheLayoutsAgree) {
  BaseImage rgb = ImageOf(kFormatRGB24, {1, 2}, {1, 2});
  Bitmap bitmap = BaseImageToBitmap(rgb, PixelSharing::kBorrow).value();
  EXPECT_EQ(bitmap.bits.Pixels(), rgb.Pixels());
  EXPECT_EQ(BitmapToBaseImage(bitmap.info, rgb.Pixels(), PixelSharing::kBorrow)->Pixels(), rgb.Pixels());
  EXPECT_NE(BitmapToBaseImage(bitmap.info, rgb.Pixels(), PixelSharing::kCopy)->Pixels(), rgb.Pixels());
  bitmap.info.header.biHeight = 2;
  EXPECT_EQ(ValuesOf(BitmapToBaseImage(bitmap.info, rgb.Pixels(), PixelSharing::kBorrow).value()), (Values{2, 1}));

  BaseImage gray = ImageOf(Gray8Format(), {2, 1}, {3, 4});
  Bitmap indexed = BaseImageToBitmap(gray, PixelSharing::kCopy).value();
  EXPECT_EQ(indexed.info.header.biBitCount, 8);
  const Values grays = {0x030303, 0x040404};
  EXPECT_EQ(ValuesOf(BitmapToBaseImage(indexed.info, indexed.bits.Pixels(), PixelSharing::kCopy).value()), grays);
  EXPECT_EQ(ValuesOf(BaseImageToBitmap(gray, PixelSharing::kBorrow, true).value().bits), grays);
}

Values ValuesOfSection(const DibSection& section, const ColorFormat& format) {
  BITMAP bitmap{};
  EXPECT_NE(GetObject(section.get(), sizeof bitmap, &bitmap), 0);
  EXPECT_EQ(bitmap.bmBitsPixel, format.bitsPerPixel);
  return ValuesOf(BorrowBaseImage({static_cast<std::byte*>(bitmap.bmBits), 0, &format}, {bitmap.bmWidth, 1}));
}

TEST(Dib, SectionsAreMirroredAndTakeTheTargetsDepth) {
  const Bytes file = BmpFile({3, 1}, 24, 0, {}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0});
  ColorFormat target = kFormatXRGB32;
  EXPECT_EQ(ValuesOfSection(MakeDibFromImageSource(file, true, &target), kFormatRGB24),
            (Values{0xFF0000, 0xFF00, 0xFF}));
  EXPECT_TRUE(target.HasLayoutOf(kFormatRGB24));
  target = kFormatR5G6B5;
  EXPECT_EQ(ValuesOfSection(MakeDibFromImageSource(file, false, &target), target), (Values{0x1F, 0x7E0, 0xF800}));
  EXPECT_FALSE(MakeDibFromImageFile(u"missing.bmp", false));
}

}  // namespace
}  // namespace varur
