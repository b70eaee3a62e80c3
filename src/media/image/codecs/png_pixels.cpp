/*
 * Decides which image format the samples of a PNG become, and converts them row by row. AllocImage
 * checks the description and allocates unpadded storage in the format that FormatOf picks;
 * ConvertRow then writes rows in that same format, so the branches of FormatOf and ConvertSamples
 * have to stay in step. A colour key moves grey and RGB output to 32-bit ARGB in both. The palette
 * must be set before its alpha, and both before AllocImage, because the image's format holds a
 * copy of the palette.
 */
#include "media/image/codecs/png_pixels.h"

#include <algorithm>

#include "media/image/pixel_access.h"

namespace varur::png {
namespace {

// 0 for an unknown type.
int SampleCount(ColorType type) {
  switch (type) {
    case ColorType::kGray:
    case ColorType::kPalette: return 1;
    case ColorType::kGrayAlpha: return 2;
    case ColorType::kRgb: return 3;
    case ColorType::kRgba: return 4;
  }
  return 0;
}

bool IsValid(const Description& d) {
  const int samples = SampleCount(d.colorType);
  // has_single_bit is false for 0 and for depths such as 3 or 12, so only powers of two get past
  // here.
  if (samples == 0 || !std::has_single_bit(static_cast<unsigned>(d.bitDepth))) return false;
  if (d.colorType == ColorType::kPalette) return d.palette && d.bitDepth <= 8;
  // Samples narrower than a byte are allowed only where a pixel is a single sample.
  return d.bitDepth <= 16 && (samples == 1 || d.bitDepth >= 8);
}

ColorFormat FormatOf(const Description& d) {
  if (d.colorType == ColorType::kPalette) {
    ColorFormat format = PaletteFormat(*d.palette, d.paletteHasAlpha);
    // The palette array has 256 entries however few the file gave, so the last real index is kept
    // apart.
    format.maxPaletteIndex = d.paletteLength - 1;
    return format;
  }
  if (d.colorType == ColorType::kGray && !d.key) return Gray8Format();
  return d.colorType == ColorType::kRgb && !d.key ? kFormatRGB24 : kFormatARGB32;
}

// Of a 16-bit sample only the high byte is kept, which comes first.
template <int kDepth>
int Sample(const std::byte* row, int index) {
  if constexpr (kDepth >= 8) {
    return static_cast<int>(row[index * (kDepth / 8)]);
  } else {
    constexpr int kPerByte = 8 / kDepth;
    // The left shift stays within a std::byte and so drops the samples before this one. At depth
    // 2, index 5 lies in byte 1: 0x30 << 2 is 0xC0, and >> 6 leaves 3.
    return static_cast<int>(row[index / kPerByte] << index % kPerByte * kDepth >> (8 - kDepth));
  }
}

template <int kBytes>
void FillRow(std::byte* pixels, int width, auto pixelAt) {
  for (int x = 0; x < width; ++x) StorePixel<kBytes>(pixels + x * kBytes, pixelAt(x));
}

template <int kDepth>
void ConvertSamples(const Description& d, const std::byte* row, std::byte* pixels) {
  // Stretches the largest sample to 255: the factor is 255, 85 or 17 for depths 1, 2 and 4.
  constexpr int kGrayScale = kDepth < 8 ? 255 / ((1 << kDepth) - 1) : 1;
  constexpr std::uint32_t kOpaque = 0xFF000000;
  const int width = d.size.width;
  const auto sample = [row](int index) -> std::uint32_t { return Sample<kDepth>(row, index); };
  const auto gray = [=](int index) { return sample(index) * kGrayScale * 0x010101; };
  const auto rgb = [=](int index) { return sample(index) << 16 | sample(index + 1) << 8 | sample(index + 2); };
  // The key is cut to its high byte just as Sample cuts a 16-bit sample, or the two could not be
  // compared.
  const auto keyByte = [&](int i) -> std::uint32_t { return d.key ? (*d.key)[i] >> (kDepth == 16 ? 8 : 0) & 0xFF : 0; };
  const std::uint32_t grayKey = keyByte(0);
  const std::uint32_t rgbKey = keyByte(0) << 16 | keyByte(1) << 8 | keyByte(2);

  switch (d.colorType) {
    case ColorType::kPalette: return FillRow<1>(pixels, width, sample);
    case ColorType::kGray:
      if (!d.key) return FillRow<1>(pixels, width, gray);
      // The key is compared with the unscaled sample: at depth 2, key 1 matches sample 1, whose
      // pixel is 0x555555.
      return FillRow<4>(pixels, width, [=](int x) { return gray(x) | (sample(x) == grayKey ? 0 : kOpaque); });
    case ColorType::kRgb:
      if (!d.key) return FillRow<3>(pixels, width, [=](int x) { return rgb(3 * x); });
      return FillRow<4>(pixels, width, [=](int x) { return rgb(3 * x) | (rgb(3 * x) == rgbKey ? 0 : kOpaque); });
    case ColorType::kGrayAlpha:
      return FillRow<4>(pixels, width, [=](int x) { return gray(2 * x) | sample(2 * x + 1) << 24; });
    case ColorType::kRgba:
      return FillRow<4>(pixels, width, [=](int x) { return rgb(4 * x) | sample(4 * x + 3) << 24; });
  }
}

}  // namespace

int Description::BitsPerPixel() const { return SampleCount(colorType) * bitDepth; }

bool Description::SetPalette(std::span<const std::byte> colors) {
  const std::size_t length = colors.size() / 3;
  // A rejected palette leaves the description as it was. Bytes after the last whole triple are
  // ignored.
  if (length == 0 || length > Palette().size()) return false;
  palette.emplace();
  paletteLength = static_cast<int>(length);
  ByteReader reader(colors);
  for (ColorU8& entry : std::span(*palette).first(length))
    for (std::uint8_t* channel : {&entry.red, &entry.green, &entry.blue}) *channel = reader.Read<std::uint8_t>();
  return true;
}

void Description::SetPaletteAlpha(std::span<const std::byte> alphas) {
  if (!palette) return;
  paletteHasAlpha = true;
  // Runs over all 256 entries, so those that the chunk does not reach become opaque.
  for (std::size_t i = 0; i < palette->size(); ++i)
    (*palette)[i].alpha = i < alphas.size() ? static_cast<std::uint8_t>(alphas[i]) : 255;
}

std::optional<BaseImage> AllocImage(const Description& description, std::size_t fileSize) {
  constexpr double kBestDeflateRatio = 1032;
  const Size size = description.size;
  if (!IsValid(description) || size.width <= 0 || size.height <= 0) return std::nullopt;
  // Deflate cannot shrink data further than this ratio, so a short file claiming a huge image is
  // refused before memory is allocated. The leading 1.0 keeps the product from overflowing an int.
  // An 8000 x 8000 RGBA image at depth 8 takes 256,000,000 bytes and needs a file of at least
  // 248,063.
  if (1.0 * size.width * size.height * description.BitsPerPixel() / 8 > kBestDeflateRatio * fileSize)
    return std::nullopt;
  return AllocBaseImage(size, FormatOf(description), RowPadding::kNone);
}

void ConvertRow(const Description& description, const std::byte* samples, std::byte* pixels) {
  switch (description.bitDepth) {
    case 1: return ConvertSamples<1>(description, samples, pixels);
    case 2: return ConvertSamples<2>(description, samples, pixels);
    case 4: return ConvertSamples<4>(description, samples, pixels);
    case 8: return ConvertSamples<8>(description, samples, pixels);
    case 16: return ConvertSamples<16>(description, samples, pixels);
  }
}

bool HasSignature(std::span<const std::byte> file) { return AsText(file).starts_with("\x89PNG\r\n\x1A\n"); }

}  // namespace varur::png
