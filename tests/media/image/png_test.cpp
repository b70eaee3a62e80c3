// Both PNG decoders against files that libpng writes from known samples.
#include <png.h>

#include "media/image/codecs/loaders.h"
#include "test_images.h"

namespace varur {
namespace {

constexpr Size kSize = {21, 9};

struct Variant {
  int colorType;
  int depth;
  bool hasTrns = false;
  int filter = PNG_FILTER_NONE;
  bool interlaced = false;

  bool IsIndexed() const { return colorType == PNG_COLOR_TYPE_PALETTE; }
  bool HasAlpha() const { return colorType & PNG_COLOR_MASK_ALPHA; }
  int ColorChannels() const { return colorType & PNG_COLOR_MASK_COLOR && !IsIndexed() ? 3 : 1; }
  int Sample(int x, int y, int channel) const {
    return (x * 7919 + y * y * 15485 + channel * 4241 + 1) * 31 % 65521 % (1 << depth);
  }
};

png_color PaletteEntry(int i) { return {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), 77}; }

// The transparent colour is that of the first pixel; of a palette only the first entry is translucent.
void SetColorChunks(const Variant& v, png_structp codec, png_infop info) {
  std::vector<png_color> palette;
  for (int i = 0; v.IsIndexed() && i < 1 << v.depth; ++i) palette.push_back(PaletteEntry(i));
  if (v.IsIndexed()) png_set_PLTE(codec, info, palette.data(), static_cast<int>(palette.size()));
  const auto first = [&](int channel) { return static_cast<png_uint_16>(v.Sample(0, 0, channel)); };
  const png_color_16 key = {0, first(0), first(1), first(2), first(0)};
  const png_byte alpha = 99;
  if (v.hasTrns) png_set_tRNS(codec, info, &alpha, 1, v.IsIndexed() ? nullptr : &key);
}

Bytes WritePng(const Variant& v) {
  ByteWriter file;
  png_structp codec = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(codec);
  const auto append = [](png_structp p, png_bytep bytes, std::size_t count) {
    static_cast<ByteWriter*>(png_get_io_ptr(p))->Append(std::as_bytes(std::span(bytes, count)));
  };
  png_set_write_fn(codec, &file, append, [](png_structp) {});
  png_set_compression_buffer_size(codec, 16);  // Many IDAT chunks.
  png_set_filter(codec, 0, v.filter);
  png_set_IHDR(codec, info, kSize.width, kSize.height, v.depth, v.colorType, v.interlaced, 0, 0);
  SetColorChunks(v, codec, info);
  png_write_info(codec, info);
  png_set_packing(codec);
  for (int i = png_set_interlace_handling(codec) * kSize.height, y = 0; i > 0; --i, y = (y + 1) % kSize.height) {
    std::vector<png_byte> row;
    for (int x = 0; x < kSize.width; ++x) {
      for (int channel = 0; channel < v.ColorChannels() + v.HasAlpha(); ++channel) {
        if (v.depth == 16) row.push_back(v.Sample(x, y, channel) >> 8);
        row.push_back(v.Sample(x, y, channel) & 0xFF);
      }
    }
    png_write_row(codec, row.data());
  }
  png_write_end(codec, info);
  png_destroy_write_struct(&codec, &info);
  return file.Release();
}

Rgba Expected(const Variant& v, int x, int y) {
  if (v.IsIndexed()) {
    const png_color entry = PaletteEntry(v.Sample(x, y, 0));
    return {entry.red, entry.green, entry.blue, !v.hasTrns ? 0 : v.Sample(x, y, 0) == 0 ? 99 : 255};
  }
  const auto level = [&](int channel) {
    return v.depth == 16 ? v.Sample(x, y, channel) >> 8 : v.Sample(x, y, channel) * 255 / ((1 << v.depth) - 1);
  };
  const int n = v.ColorChannels();
  Rgba color = {level(0), level(1 % n), level(2 % n), v.HasAlpha() ? level(n) : 0};
  if (v.hasTrns) color.alpha = color == Expected({v.colorType, v.depth}, 0, 0) ? 0 : 255;
  return color;
}

void ExpectDecoded(const Variant& v, const std::optional<BaseImage>& image) {
  SCOPED_TRACE(testing::Message() << "type " << v.colorType << ", depth " << v.depth << ", tRNS " << v.hasTrns
                                  << ", filter " << v.filter);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->format.HasAlpha(), v.HasAlpha() || v.hasTrns);
  for (int y = 0; y < kSize.height; ++y)
    for (int x = 0; x < kSize.width; ++x) ASSERT_EQ(ReadPixel(*image, {x, y}), Expected(v, x, y));
}

std::vector<Variant> AllKinds() {
  std::vector<Variant> kinds;
  for (const int depth : {1, 2, 4, 8, 16}) {
    for (const bool hasTrns : {false, true}) {
      kinds.push_back({PNG_COLOR_TYPE_GRAY, depth, hasTrns});
      if (depth <= 8) kinds.push_back({PNG_COLOR_TYPE_PALETTE, depth, hasTrns});
      if (depth >= 8) kinds.push_back({PNG_COLOR_TYPE_RGB, depth, hasTrns});
    }
    if (depth >= 8) kinds.insert(kinds.end(), {{PNG_COLOR_TYPE_GRAY_ALPHA, depth}, {PNG_COLOR_TYPE_RGBA, depth}});
  }
  return kinds;
}

TEST(Png, OwnDecoderReadsEveryKindAndFilter) {
  for (Variant v : AllKinds()) {
    for (const int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH}) {
      v.filter = filter;
      ExpectDecoded(v, PngImageLoaderFast(WritePng(v)));
    }
  }
}

TEST(Png, InterlacedFilesFallToTheLibrary) {
  for (Variant v : AllKinds()) {
    v.interlaced = true;
    EXPECT_FALSE(PngImageLoaderFast(WritePng(v)));
    ExpectDecoded(v, LoadImageToBaseImage(WritePng(v)));
  }
}

TEST(Png, OwnDecoderRefusesAHeaderThatDisagreesWithTheData) {
  constexpr int kWidth = 16, kHeight = 20, kDepth = 24, kColorType = 25;
  for (const auto& [offset, value] : {std::pair{kWidth, 0x40},
                                      {kWidth, 0x80},
                                      {kHeight + 3, 8},
                                      {kHeight + 3, 10},
                                      {kDepth, 4},
                                      {kColorType, 5},
                                      {kColorType, PNG_COLOR_TYPE_PALETTE}}) {
    Bytes file = WritePng({PNG_COLOR_TYPE_GRAY, 8});
    file[offset] = static_cast<std::byte>(value);
    EXPECT_FALSE(PngImageLoaderFast(file)) << offset;
  }
}

TEST(Png, OwnDecoderRefusesAnOverlongPalette) {
  constexpr int kPaletteChunk = 33;
  Bytes file = WritePng({PNG_COLOR_TYPE_PALETTE, 8});
  file[kPaletteChunk + 3] = std::byte{3};  // 257 entries.
  file.insert(file.begin() + kPaletteChunk + 8, 3, std::byte{});
  EXPECT_FALSE(PngImageLoaderFast(file));
}

}  // namespace
}  // namespace varur
