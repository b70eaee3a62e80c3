/*
 * Describes each YUV layout as byte offsets, pitches and steps, so that the same row loops can
 * read them all. Converting and splitting both check the frame's length against that description,
 * then go row by row from pointers to the first Y, U and V. Conversion takes eight pixels at a
 * time with SSE2 and finishes the row one by one, so both paths must give the same colours.
 * Nothing is kept between calls.
 */
#include "media/image/yuv.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "media/base/bytes.h"
#include "media/image/color_tables.h"

namespace varur {
namespace {

// What each unit of U and V, counted from 128, adds to a channel. 14 fraction bits keep the factors within 16 bits.
struct ChromaFactors {
  // The order matters: `StoreEightPixels` reads the struct as one int, and `_mm_madd_epi16` then
  // multiplies the low half with U and the high half with V.
  std::int16_t u;
  std::int16_t v;
};
constexpr int kFractionBits = 14;
constexpr int kChromaZero = 128;
constexpr ChromaFactors kBlue = {29032, 0};        // 1.772
constexpr ChromaFactors kGreen = {-5636, -11698};  // -0.344, -0.714
constexpr ChromaFactors kRed = {0, 22970};         // 1.402

// Where the samples of one kind lie in a frame.
struct Plane {
  std::size_t offset;
  std::size_t pitch;
  int step;
};

struct FrameLayout {
  Size group;  // The pixels that share one U and one V.
  Plane y, u, v;
  std::size_t byteCount;
  // The bytes per row of pairs that `SplitYuvPlanes` writes. For kYv12 that is w, though each
  // chroma plane in the frame has a pitch of w / 2.
  std::size_t splitChromaPitch;
};

FrameLayout LayOut(YuvLayout layout, Size size) {
  const std::size_t w = size.width;
  const std::size_t h = size.height;
  const std::size_t luma = w * h;
  const std::size_t quarter = w / 2 * (h / 2);
  const auto packed = [&](std::size_t y, std::size_t u, std::size_t v) {
    return FrameLayout{{2, 1}, {y, 2 * w, 2}, {u, 2 * w, 4}, {v, 2 * w, 4}, 2 * luma, w};
  };
  switch (layout) {
    case YuvLayout::kNv12: return {{2, 2}, {0, w, 1}, {luma, w, 2}, {luma + 1, w, 2}, luma + h / 2 * w, w};
    case YuvLayout::kNv11: return {{4, 1}, {0, w, 1}, {luma, w / 2, 2}, {luma + 1, w / 2, 2}, luma + w / 2 * h, w / 2};
    case YuvLayout::kYv12:
      // V comes before U. A 4 x 2 frame has 8 luma bytes and a quarter of 2, so V starts at 8, U
      // at 10, and the frame ends at 12.
      return {{2, 2}, {0, w, 1}, {luma + quarter, w / 2, 1}, {luma, w / 2, 1}, luma + 2 * quarter, w};
    case YuvLayout::kYuy2: return packed(0, 1, 3);
    case YuvLayout::kUyvy: return packed(1, 0, 2);
    case YuvLayout::kYvyu: break;
  }
  return packed(0, 3, 1);
}

// The first sample of each kind for one row of pixels.
struct RowSamples {
  const std::byte* y;
  const std::byte* u;
  const std::byte* v;
};

RowSamples SamplesOfRow(const FrameLayout& layout, const std::byte* frame, int row) {
  const std::size_t chromaRow = row / layout.group.height;
  return {frame + layout.y.offset + row * layout.y.pitch, frame + layout.u.offset + chromaRow * layout.u.pitch,
          frame + layout.v.offset + chromaRow * layout.v.pitch};
}

std::uint32_t ConvertPixel(std::byte y, std::byte u, std::byte v) {
  const auto channel = [&](ChromaFactors factors) {
    const int term = factors.u * (static_cast<int>(u) - kChromaZero) + factors.v * (static_cast<int>(v) - kChromaZero);
    // The shift rounds down, also below zero, as `_mm_srai_epi32` does. With y = 128, u = 128 and
    // v = 255 green gets -11698 * 127 >> 14 = -91, so 37, and red gets 178, so 306, clamped to
    // 255.
    return ClampToByte(static_cast<int>(y) + (term >> kFractionBits));
  };
  return MakeColorU8(channel(kRed), channel(kGreen), channel(kBlue), 255).Argb();
}

// Eight pixels in 16-bit lanes: their lumas, and a U, V pair for every two of them.
struct EightPixels {
  __m128i luma;
  __m128i chroma;
};

template <int kBytes>
__m128i Load(const std::byte* bytes) {
  __m128i lanes = _mm_setzero_si128();
  if constexpr (kBytes == 4) lanes = _mm_cvtsi32_si128(LoadLittleEndian<int>(bytes));
  if constexpr (kBytes == 8) lanes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
  if constexpr (kBytes == 16) lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return lanes;
}

__m128i Widen(__m128i bytes) { return _mm_unpacklo_epi8(bytes, _mm_setzero_si128()); }
__m128i EvenBytes(__m128i bytes) { return _mm_and_si128(bytes, _mm_set1_epi16(0xFF)); }
__m128i OddBytes(__m128i bytes) { return _mm_srli_epi16(bytes, 8); }

EightPixels LoadEightPixels(YuvLayout layout, const RowSamples& row, int x) {
  switch (layout) {
    case YuvLayout::kNv12: return {Widen(Load<8>(row.y + x)), Widen(Load<8>(row.u + x))};
    case YuvLayout::kNv11: {
      const __m128i pairs = Load<4>(row.u + x / 2);
      // Four pixels share a pair here, but `EightPixels` holds one for every two, so P0 P1 becomes
      // P0 P0 P1 P1.
      return {Widen(Load<8>(row.y + x)), Widen(_mm_unpacklo_epi16(pairs, pairs))};
    }
    case YuvLayout::kYv12:
      return {Widen(Load<8>(row.y + x)), Widen(_mm_unpacklo_epi8(Load<4>(row.u + x / 2), Load<4>(row.v + x / 2)))};
    case YuvLayout::kYuy2: return {EvenBytes(Load<16>(row.y + 2 * x)), OddBytes(Load<16>(row.y + 2 * x))};
    // U is the first byte of the row here. Loading from `row.y` would start one byte late and, at
    // the row's end, read one byte beyond it.
    case YuvLayout::kUyvy: return {OddBytes(Load<16>(row.u + 2 * x)), EvenBytes(Load<16>(row.u + 2 * x))};
    case YuvLayout::kYvyu: break;
  }
  const __m128i bytes = Load<16>(row.y + 2 * x);
  const __m128i vu = OddBytes(bytes);
  // The odd bytes come as V, U. Swapping the halves of each 32-bit lane gives the U, V order that
  // the factors need.
  return {EvenBytes(bytes), _mm_or_si128(_mm_slli_epi32(vu, 16), _mm_srli_epi32(vu, 16))};
}

// The same arithmetic as `ConvertPixel`.
void StoreEightPixels(const EightPixels& pixels, std::byte* target) {
  const __m128i chroma = _mm_sub_epi16(pixels.chroma, _mm_set1_epi16(kChromaZero));
  const auto channel = [&](ChromaFactors factors) {
    const __m128i sums = _mm_madd_epi16(chroma, _mm_set1_epi32(std::bit_cast<int>(factors)));
    const __m128i terms = _mm_srai_epi32(sums, kFractionBits);
    // Each sum serves two pixels, so the four terms are narrowed to 16 bits and then doubled. They
    // stay within 227 either way, so adding the luma cannot overflow a lane.
    const __m128i narrow = _mm_packs_epi32(terms, terms);
    return _mm_add_epi16(pixels.luma, _mm_unpacklo_epi16(narrow, narrow));
  };
  // Packing saturates to 0 to 255, which matches the clamp in `ConvertPixel`. The unpacking below
  // puts each pixel's bytes in the order blue, green, red, 255.
  const __m128i blueRed = _mm_packus_epi16(channel(kBlue), channel(kRed));
  const __m128i greenAlpha = _mm_packus_epi16(channel(kGreen), _mm_set1_epi16(255));
  const __m128i blueGreen = _mm_unpacklo_epi8(blueRed, greenAlpha);
  const __m128i redAlpha = _mm_unpackhi_epi8(blueRed, greenAlpha);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_unpacklo_epi16(blueGreen, redAlpha));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(target) + 1, _mm_unpackhi_epi16(blueGreen, redAlpha));
}

void ConvertRow(YuvLayout kind, const FrameLayout& layout, RowSamples row, int width, std::byte* target) {
  constexpr int kPixelBytes = 4;
  int x = 0;
  for (; x + 8 <= width; x += 8) StoreEightPixels(LoadEightPixels(kind, row, x), target + x * kPixelBytes);
  for (; x < width; ++x) {
    // For kYuy2 and x = 5 this is 5 / 2 * 4 = 8, so U is byte 9 of the row and V byte 11, around Y
    // at byte 10. U and V have equal steps in every layout, so one index serves both.
    const int chroma = x / layout.group.width * layout.u.step;
    StoreLittleEndian(target + x * kPixelBytes, ConvertPixel(row.y[x * layout.y.step], row.u[chroma], row.v[chroma]));
  }
}

void Gather(const std::byte* from, int fromStep, std::byte* to, int toStep, int count) {
  if (fromStep == 1 && toStep == 1) {
    std::copy_n(from, count, to);
  } else {
    for (int i = 0; i < count; ++i) to[i * toStep] = from[i * fromStep];
  }
}

bool Holds(std::span<const std::byte> frame, YuvLayout layout, Size size) {
  // The signs are tested first, because `LayOut` turns the sides into unsigned numbers, where -1
  // would be huge.
  return size.width >= 0 && size.height >= 0 && frame.size() >= YuvFrameSize(layout, size);
}

}  // namespace

Size YuvChromaGroup(YuvLayout layout) { return LayOut(layout, {}).group; }

std::size_t YuvFrameSize(YuvLayout layout, Size size) { return LayOut(layout, size).byteCount; }

std::size_t YuvChromaSize(YuvLayout layout, Size size) {
  const FrameLayout frame = LayOut(layout, size);
  return size.height / frame.group.height * frame.splitChromaPitch;
}

bool YuvFrameToXrgb(YuvLayout layout, std::span<const std::byte> frame, Size size, const TargetPixels& target) {
  if (!Holds(frame, layout, size)) return false;
  const FrameLayout planes = LayOut(layout, size);
  // Only the loop bounds are cut to whole groups, 5 x 3 in kNv12 to 4 x 2. The layout keeps the
  // full size, since pitches and offsets follow from it.
  const int width = size.width - size.width % planes.group.width;
  const int height = size.height - size.height % planes.group.height;
  for (int y = 0; y < height; ++y)
    ConvertRow(layout, planes, SamplesOfRow(planes, frame.data(), y), width, target.At({0, y}));
  return true;
}

bool SplitYuvPlanes(YuvLayout layout, std::span<const std::byte> frame, Size size, std::span<std::byte> luma,
                    std::span<std::byte> chroma) {
  const auto width = static_cast<std::size_t>(size.width);
  if (!Holds(frame, layout, size) || luma.size() < width * size.height || chroma.size() < YuvChromaSize(layout, size))
    return false;

  const FrameLayout planes = LayOut(layout, size);
  const int pairCount = size.width / planes.group.width;
  for (int y = 0; y < size.height; ++y) {
    const RowSamples row = SamplesOfRow(planes, frame.data(), y);
    Gather(row.y, planes.y.step, luma.data() + y * width, 1, size.width);
    // Chroma goes out with the last row of its group, so a group cut off at the bottom gives none:
    // with kNv12 and 3 rows only y = 1 writes pairs.
    if ((y + 1) % planes.group.height != 0 || pairCount == 0) continue;
    std::byte* pairs = chroma.data() + y / planes.group.height * planes.splitChromaPitch;
    Gather(row.u, planes.u.step, pairs, 2, pairCount);
    Gather(row.v, planes.v.step, pairs + 1, 2, pairCount);
  }
  return true;
}

}  // namespace varur
