/*
 * Brings decoded YUV pictures into a luma plane and a plane of U, V pairs, and turns those into
 * 32-bit pixels. LocateIyuvPlanes gives views into a raw sample, CopyPicture copies such views
 * into a YuvPlanes, and ConvertToXrgb makes the colours. Chroma halved exactly both ways goes
 * through SSE2 blocks, with ConvertColumns finishing the right edge; any other ratio goes through
 * ConvertColumns alone, in floating point.
 */
#include "media/movie/yuv_planes.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "media/base/bytes.h"
#include "media/image/color_tables.h"

namespace varur {
namespace {

constexpr int kPixelBytes = 4;
constexpr int kBlack = 16;
constexpr int kNoChroma = 128;

// A plane that already has the size keeps its memory and contents. A failed allocation leaves the
// old plane in place.
bool ResizePlane(BaseImage& plane, Size size, int channels) {
  if (size.width <= 0 || size.height <= 0) return false;
  if (plane.Extent() == size) return true;
  auto fresh = AllocBaseImage(size, IntegerChannelFormat(channels, 8), RowPadding::kNone);
  if (fresh) plane = std::move(*fresh);
  return fresh.has_value();
}

__m128i LoadEight(const std::byte* bytes) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)); }
void StoreSixteen(std::byte* bytes, __m128i lanes) { _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), lanes); }

void InterleaveRow(const std::byte* u, const std::byte* v, int count, std::byte* pairs) {
  int x = 0;
  // Each step reads eight bytes from both planes, so the bound keeps it inside the row; the loop
  // below does the zero to seven pairs left.
  for (; x + 8 <= count; x += 8) StoreSixteen(pairs + 2 * x, _mm_unpacklo_epi8(LoadEight(u + x), LoadEight(v + x)));
  for (; x < count; ++x) {
    pairs[2 * x] = u[x];
    pairs[2 * x + 1] = v[x];
  }
}

// Eight samples in 16-bit lanes, counted from `zero`.
__m128i LoadLevels(const std::byte* samples, short zero) {
  return _mm_sub_epi16(_mm_unpacklo_epi8(LoadEight(samples), _mm_setzero_si128()), _mm_set1_epi16(zero));
}

// What four U, V pairs add to one channel of eight pixels.
struct ChromaTerms {
  // Two neighbouring pixels share a pair, so each term is doubled: a, b, c, d becomes a, a, b, b
  // and c, c, d, d.
  explicit ChromaTerms(__m128i terms)
      : left(_mm_unpacklo_epi32(terms, terms)), right(_mm_unpackhi_epi32(terms, terms)) {}

  __m128i left, right;
};

__m128i Weigh(__m128i pairs, int uFactor, int vFactor) {
  return _mm_madd_epi16(pairs, _mm_unpacklo_epi16(_mm_set1_epi16(static_cast<short>(uFactor)),
                                                  _mm_set1_epi16(static_cast<short>(vFactor))));
}

// Eight pixels of two rows, with the arithmetic of ColorFromLimitedYuv.
void ConvertBlock(const YuvPlanes& planes, Point at, BaseImage& image) {
  using Factors = LimitedYuvFactors;
  // A pair is two bytes and covers two columns, so the byte offset equals the pixel column: column
  // 8 needs pair 4, at byte 8.
  const __m128i pairs = LoadLevels(planes.chroma.Row(at.y / 2) + at.x, kNoChroma);
  const ChromaTerms red(Weigh(pairs, 0, Factors::kVToRed));
  const ChromaTerms green(Weigh(pairs, Factors::kUToGreen, Factors::kVToGreen));
  const ChromaTerms blue(_mm_slli_epi32(Weigh(pairs, Factors::kUToBlue / 2, 0), 1));  // The whole factor has 17 bits.

  for (const int y : {at.y, at.y + 1}) {
    const __m128i luma = LoadLevels(planes.luma.Row(y) + at.x, kBlack);
    const __m128i low = _mm_mullo_epi16(luma, _mm_set1_epi16(Factors::kY));
    const __m128i high = _mm_mulhi_epi16(luma, _mm_set1_epi16(Factors::kY));
    const auto channel = [&](const ChromaTerms& terms) {
      const __m128i left = _mm_add_epi32(_mm_unpacklo_epi16(low, high), terms.left);
      const __m128i right = _mm_add_epi32(_mm_unpackhi_epi16(low, high), terms.right);
      return _mm_packs_epi32(_mm_srai_epi32(left, Factors::kFractionBits),
                             _mm_srai_epi32(right, Factors::kFractionBits));
    };
    // The saturating packs do the clamping, to 0 below and to 255 above. The unpacking that
    // follows puts the bytes in the order blue, green, red, alpha.
    const __m128i blueRed = _mm_packus_epi16(channel(blue), channel(red));
    const __m128i greenAlpha = _mm_packus_epi16(channel(green), _mm_set1_epi16(255));
    const __m128i blueGreen = _mm_unpacklo_epi8(blueRed, greenAlpha);
    const __m128i redAlpha = _mm_unpackhi_epi8(blueRed, greenAlpha);
    std::byte* const target = image.Row(y) + at.x * kPixelBytes;
    StoreSixteen(target, _mm_unpacklo_epi16(blueGreen, redAlpha));
    StoreSixteen(target + 16, _mm_unpackhi_epi16(blueGreen, redAlpha));
  }
}

ColorU8 ColorInFloats(std::uint8_t luma, std::uint8_t blueness, std::uint8_t redness) {
  const float y = static_cast<float>(luma - kBlack) * 1.164f;
  const auto u = static_cast<float>(blueness - kNoChroma);
  const auto v = static_cast<float>(redness - kNoChroma);
  // The cast drops the fraction, so luma 235 without chroma gives 219 * 1.164 = 254.9 and comes
  // out as 254.
  const auto level = [](float value) { return ClampToByte(static_cast<int>(value)); };
  return MakeColorU8(level(y + 1.596f * v), level(y - 0.391f * u - 0.813f * v), level(y + 2.018f * u), 255);
}

// A last column or row that fills no chroma block shares the pair of the one before.
void ConvertColumns(const YuvPlanes& planes, int firstColumn, auto color, BaseImage& image) {
  const auto& [luma, chroma] = planes;
  // Chroma must be neither empty nor larger than luma, or a division here or below would be by
  // zero. With 5 columns over 2 pairs a block is 2 wide, and column 4 is held at pair 1.
  const Size block{luma.width / chroma.width, luma.height / chroma.height};
  for (int y = 0; y < luma.height; ++y) {
    const auto* const levels = reinterpret_cast<const std::uint8_t*>(luma.Row(y));
    const auto* const pairs =
        reinterpret_cast<const std::uint8_t*>(chroma.Row(std::min(y / block.height, chroma.height - 1)));
    for (int x = firstColumn; x < luma.width; ++x) {
      const std::uint8_t* const pair = pairs + 2 * std::min(x / block.width, chroma.width - 1);
      StoreLittleEndian(image.Row(y) + x * kPixelBytes, color(levels[x], pair[0], pair[1]).Argb());
    }
  }
}

}  // namespace

bool YuvPlanes::Resize(Size lumaSize, Size chromaSize) {
  return ResizePlane(luma, lumaSize, 1) && ResizePlane(chroma, chromaSize, 2);
}

bool CopyPicture(const PlanarPicture& picture, YuvPlanes& planes) {
  if (!planes.Resize(picture.y.size, picture.u.size)) return false;
  auto& [luma, chroma] = planes;
  for (int y = 0; y < luma.height; ++y) std::copy_n(picture.y.Row(y), luma.width, luma.Row(y));
  for (int y = 0; y < chroma.height; ++y)
    InterleaveRow(picture.u.Row(y), picture.v.Row(y), chroma.width, chroma.Row(y));
  return true;
}

// The largest alignment comes first because a long sample would also satisfy a small one and get
// the wrong pitch. For 100x100, {16, 32} needs 21504 bytes, {16, 16} needs 18816 and {4, 4} needs
// 15000, so a sample of 18816 bytes gets a luma pitch of 112. The views point into the sample,
// which must outlive them.
std::optional<PlanarPicture> LocateIyuvPlanes(std::span<const std::byte> sample, Size size) {
  // What decoders round the luma plane up to, the most generous first. The chroma planes are rounded to half of it.
  constexpr Size kAlignments[] = {{16, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}};
  const auto roundUp = [](std::size_t length, std::size_t step) { return (length + step - 1) / step * step; };

  const Size half{size.width / 2, size.height / 2};
  for (const auto [across, down] : kAlignments) {
    const std::size_t lumaPitch = roundUp(size.width, across);
    const std::size_t chromaPitch = roundUp(half.width, across / 2);
    const std::size_t lumaBytes = lumaPitch * roundUp(size.height, down);
    const std::size_t chromaBytes = chromaPitch * roundUp(half.height, down / 2);
    if (sample.size() < lumaBytes + 2 * chromaBytes) continue;
    const auto plane = [&](std::size_t offset, std::size_t pitch, Size extent) {
      return PlaneView{sample.data() + offset, static_cast<std::ptrdiff_t>(pitch), extent};
    };
    return PlanarPicture{plane(0, lumaPitch, size), plane(lumaBytes, chromaPitch, half),
                         plane(lumaBytes + chromaBytes, chromaPitch, half)};
  }
  return std::nullopt;
}

void ConvertToXrgb(const YuvPlanes& planes, BaseImage& image) {
  const Size size = planes.luma.Extent();
  if (size != Size{2 * planes.chroma.width, 2 * planes.chroma.height})
    return ConvertColumns(planes, 0, ColorInFloats, image);

  // At width 100 the blocks cover 96 columns and ConvertColumns the last 4, with the same
  // arithmetic, so no seam shows. The height is even here, being twice the chroma's, so each block
  // has its second row.
  const int widthInBlocks = size.width / 8 * 8;
  for (int y = 0; y < size.height; y += 2) {
    for (int x = 0; x < widthInBlocks; x += 8) ConvertBlock(planes, {x, y}, image);
  }
  ConvertColumns(planes, widthInBlocks, ColorFromLimitedYuv, image);
}

}  // namespace varur
