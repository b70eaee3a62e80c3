/*
 * Saves images as BMP, DDS, PNG and JPEG and checks the bytes on disk. BMP and DDS output is
 * mostly compared byte for byte with files put together by BmpFile and DdsFile, while PNG and JPEG
 * output is loaded again and compared by pixels. The fixture's helpers write to one name, "out",
 * and read it straight back, so each call replaces the result of the one before. Failed saves are
 * judged by the log text and by what is left in the folder.
 */
#include "media/image/image_saving.h"

#include "support/log_capture/log_capture.h"
#include "test_files.h"

namespace varur {
namespace {

class Saving : public testing::Test {
 protected:
  static Bytes Bmp(const BaseImage& image) { return Written(WriteBaseImageAsBmp(u"out", image)); }
  static Bytes Png(const BaseImage& image) { return Written(WriteBaseImageAsPng(u"out", image, 6)); }
  static Bytes Dds(const BaseImage& image) { return Written(WriteBaseImageAsDds(u"out", {&image, 1}, false, 0)); }

  // The save runs while the argument is evaluated, so the file is complete when the body reads it.
  static Bytes Written(bool succeeded) {
    EXPECT_TRUE(succeeded);
    return test::ReadBytes("out");
  }

  test::ScratchFolder folder_;
  test::LogCapture log_;
};

TEST_F(Saving, BmpIsBottomUpAndPadded) {
  // The second pixel is written first. Its bytes are red 8, green 7 and blue 6, stored as blue,
  // green, red and one padding byte. Alpha is dropped.
  EXPECT_EQ(Bmp(ImageOf(kFormatABGR32, {1, 2}, {0x01020304, 0x05060708})),
            BmpFile({1, 2}, 24, 0, {}, {6, 7, 8, 0, 2, 3, 4, 0}));
  EXPECT_EQ(Bmp(ImageOf(kFormatR5G6B5, {1, 1}, {0xFFFF})), BmpFile({1, 1}, 24, 0, {}, {248, 252, 248, 0}));
  // The halves are red 2.0, clamped to 255, and green 0.5, cut to 127. The absent blue is written
  // as 0.
  EXPECT_EQ(Bmp(ImageOf(FloatChannelFormat(2, 16), {1, 1}, {0x38004000})),
            BmpFile({1, 1}, 24, 0, {}, {0, 127, 255, 0}));

  Values palette(256);
  palette[1] = 0x102030;
  // Indices are stored as they are, even 9, whose palette entry is black. The entry's alpha of 64
  // does not reach the file.
  EXPECT_EQ(Bmp(ImageOf(PaletteFormat({ColorU8{}, MakeColorU8(16, 32, 48, 64)}, true), {2, 1}, {1, 9})),
            BmpFile({2, 1}, 8, 0, palette, {1, 9, 0, 0}));
}

TEST_F(Saving, DdsPadsOnlyItsLastLevel) {
  std::vector<BaseImage> images;
  Values words;
  for (std::uint32_t face = 1; face <= 6; ++face) {
    images.push_back(ImageOf(kFormatARGB32, {2, 2}, Values(4, face)));
    images.push_back(ImageOf(kFormatARGB32, {1, 1}, {face}));
    words.insert(words.end(), 5, face);
  }
  // Five words a face, four for the first level and one for the second. The padding word comes
  // once, after the sixth face, not after each small level.
  words.push_back(0);
  EXPECT_EQ(Written(WriteBaseImageAsDds(u"out", images, true, 2)),
            DdsFile({.width = 2, .height = 2, .levels = 2, .caps2 = 0xFE00, .pitch = 8}, Words(words)));
  // Three levels for six faces would take 18 images, and there are 12.
  EXPECT_FALSE(WriteBaseImageAsDds(u"out", images, true, 3));
}

TEST_F(Saving, DdsNamesItsFormat) {
  EXPECT_EQ(Dds(ImageOf(FloatChannelFormat(1, 16), {1, 2}, {0x0201, 0x0403})),
            DdsFile({1, 2, {4, 111}, 0, 0, 2}, BytesOf({1, 2, 3, 4})));
  EXPECT_EQ(Dds(ImageOf(IntegerChannelFormat(2, 8), {1, 1})),
            DdsFile({1, 1, {0x40, 0, 16, 0xFF00, 0xFF}, 0, 0, 2}, Bytes(2)));
  // An indexed image comes back as colours, not as indices: grey 9 is read as 0x090909.
  EXPECT_EQ(LoadedValues(Dds(ImageOf(Gray8Format(), {1, 1}, {9}))), Values{0x090909});

  const BaseImage threeFloats = ImageOf(FloatChannelFormat(3, 32), {1, 1});
  EXPECT_FALSE(WriteBaseImageAsDds(u"refused", {&threeFloats, 1}, false, 1));
  EXPECT_THAT(log_.Text(), testing::HasSubstr("非対応のfloat型チャンネル数"));
  EXPECT_FALSE(std::filesystem::exists("refused"));
}

TEST_F(Saving, PngHasAlphaOnlyWhenTheImageDoes) {
  EXPECT_EQ(LoadedValues(Png(ImageOf(kFormatXRGB32, {1, 2}, {0x01020304, 5}))), (Values{0x020304, 5}));
  EXPECT_EQ(LoadedValues(Png(ImageOf(kFormatARGB32, {1, 2}, {0x01020304, 5}))), (Values{0x01020304, 5}));
  // Transparent pixels keep their colour: 0x1F is blue without the alpha bit and comes back as
  // 0x000000FF.
  EXPECT_EQ(LoadedValues(Png(ImageOf(kFormatA1R5G5B5, {2, 1}, {0xFC00, 0x1F}))), (Values{0xFFFF0000, 0xFF}));
}

TEST_F(Saving, JpegKeepsThePictureAcrossManyBlocksOfOutput) {
  BaseImage image = ImageOf(kFormatXRGB32, {256, 256});
  for (int i = 0; i < 256 * 256; ++i) WriteBaseImagePixel(image, {i % 256, i / 256}, {i % 256, i / 256, 40});
  const Bytes file = Written(WriteBaseImageAsJpeg(u"out", image, 100));
  // Makes sure that the output is longer than two stretches of 4096 bytes, so a mistake in passing
  // them on would damage the picture.
  EXPECT_GT(file.size(), 2 * 4096);
  const Rgba pixel = ReadPixel(LoadImageToBaseImage(file).value(), {100, 250});
  EXPECT_NEAR(pixel.red, 100, 3);
  EXPECT_NEAR(pixel.green, 250, 3);
  EXPECT_NEAR(pixel.blue, 40, 3);
}

TEST_F(Saving, FailuresAreReportedAndKeepTheOldFile) {
  const BaseImage image = ImageOf(kFormatRGB24, {1, 1});
  // The folder "no" does not exist, so opening the file fails in each of these four calls.
  EXPECT_FALSE(WriteBaseImageAsBmp(u"no/out", image));
  EXPECT_THAT(log_.Text(), testing::HasSubstr("ＢＭＰセーブ用ファイルのオープンに失敗しました"));
  EXPECT_FALSE(WriteBaseImageAsDds(u"no/out", {&image, 1}, false, 1));
  EXPECT_FALSE(WriteBaseImageAsJpeg(u"no/out", image, 80));
  EXPECT_FALSE(WriteBaseImageAsPng(u"no/out", image, 1));

  test::WriteText("out", "old");
  // An image without pixels has to be refused before the existing file is opened for writing,
  // since opening would already empty it.
  const BaseImage empty = ImageOf(kFormatRGB24, {0, 0});
  EXPECT_FALSE(WriteBaseImageAsBmp(u"out", empty));
  EXPECT_FALSE(WriteBaseImageAsJpeg(u"out", empty, 80));
  EXPECT_FALSE(WriteBaseImageAsPng(u"out", empty, 1));
  EXPECT_EQ(test::ReadText("out"), "old");
}

}  // namespace
}  // namespace varur
