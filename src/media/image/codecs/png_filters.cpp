/*
 * Restores one filtered PNG row in place with SSE2. The pixel size becomes a template argument,
 * the filter number picks a predictor, and the predictor's result is added to each pixel from left
 * to right while the left and upper-left neighbours are carried along. The filter that looks only
 * at the row above has no such dependency and takes 16 bytes at a time.
 */
#include "media/image/codecs/png_filters.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace varur::png {
namespace {

// The order gives the filter numbers of the file, 0 to 4. A larger byte matches no case in
// Unfilter and is refused.
enum class Filter : std::uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

// Every byte depends on the one a pixel to its left, so a pixel is the most that can be done at once. Its bytes are
// held in 16-bit lanes; the lanes beyond it carry values that are never stored.
using Lanes = __m128i;

Lanes LoadLanes(const std::byte* bytes) {
  // Reads 8 bytes whatever the pixel size, so at the last 1-byte pixel it reaches 7 bytes past the
  // row; kRowSlack covers this.
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)), _mm_setzero_si128());
}

template <int kBytes>
void StoreLanes(std::byte* bytes, Lanes lanes) {
  std::uint64_t packed;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&packed), _mm_packus_epi16(lanes, lanes));
  // Copies the pixel alone, because the bytes after it are still filtered input.
  std::memcpy(bytes, &packed, kBytes);
}

Lanes Absolute(Lanes lanes) { return _mm_max_epi16(lanes, _mm_sub_epi16(_mm_setzero_si128(), lanes)); }

Lanes Select(Lanes condition, Lanes yes, Lanes no) {
  // Each lane of `condition` must be all ones or all zeros, as the comparisons give.
  return _mm_or_si128(_mm_and_si128(condition, yes), _mm_andnot_si128(condition, no));
}

// The neighbour nearest to left + up - corner; ties go to left, then to up.
Lanes PredictPaeth(Lanes left, Lanes up, Lanes corner) {
  const Lanes upStep = _mm_sub_epi16(up, corner);
  const Lanes leftStep = _mm_sub_epi16(left, corner);
  // The estimate is left + up - corner, so its distance from left is |up - corner|. With left 10,
  // up 20 and corner 12 the errors are 8 for left, 2 for up and 6 for corner, and up is chosen.
  const Lanes leftError = Absolute(upStep);
  const Lanes upError = Absolute(leftStep);
  const Lanes cornerError = Absolute(_mm_add_epi16(upStep, leftStep));
  const Lanes other = Select(_mm_cmpgt_epi16(upError, cornerError), corner, up);
  return Select(_mm_cmpgt_epi16(leftError, _mm_min_epi16(upError, cornerError)), other, left);
}

template <int kBytes>
void AddPrediction(std::span<std::byte> row, const std::byte* above, auto predict) {
  // Neighbours beyond the left edge count as 0.
  Lanes left = _mm_setzero_si128();
  Lanes corner = _mm_setzero_si128();
  for (std::size_t i = 0; i < row.size(); i += kBytes) {
    const Lanes up = LoadLanes(above + i);
    // Adding by bytes wraps as PNG requires, 200 + 100 giving 44, and keeps the upper half of each
    // lane 0 for the next prediction.
    left = _mm_add_epi8(LoadLanes(row.data() + i), predict(left, up, corner));
    StoreLanes<kBytes>(row.data() + i, left);
    corner = up;
  }
}

void AddRowAbove(std::span<std::byte> row, const std::byte* above) {
  std::size_t i = 0;
  // Whole blocks only: a 20-byte row takes one block here and 4 single bytes below.
  for (; i + sizeof(__m128i) <= row.size(); i += sizeof(__m128i)) {
    auto* bytes = reinterpret_cast<__m128i*>(&row[i]);
    const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
    _mm_storeu_si128(bytes, _mm_add_epi8(_mm_loadu_si128(bytes), up));
  }
  for (; i < row.size(); ++i) row[i] = static_cast<std::byte>(static_cast<int>(row[i]) + static_cast<int>(above[i]));
}

template <int kBytes>
bool Unfilter(Filter filter, std::span<std::byte> row, const std::byte* above) {
  switch (filter) {
    case Filter::kNone: return true;
    case Filter::kSub: AddPrediction<kBytes>(row, above, [](Lanes left, Lanes, Lanes) { return left; }); return true;
    case Filter::kUp: AddRowAbove(row, above); return true;
    // The 16-bit lanes keep the carry of the sum: 255 and 254 average to 254.
    case Filter::kAverage:
      AddPrediction<kBytes>(row, above,
                            [](Lanes left, Lanes up, Lanes) { return _mm_srli_epi16(_mm_add_epi16(left, up), 1); });
      return true;
    case Filter::kPaeth:
      AddPrediction<kBytes>(row, above,
                            [](Lanes left, Lanes up, Lanes corner) { return PredictPaeth(left, up, corner); });
      return true;
  }
  return false;
}

}  // namespace

// The row length must be a multiple of `pixelBytes`, or the last store would run past the row.
bool UnfilterRow(std::byte filter, std::span<std::byte> row, const std::byte* above, int pixelBytes) {
  const auto kind = static_cast<Filter>(filter);
  switch (pixelBytes) {
    case 1: return Unfilter<1>(kind, row, above);
    case 2: return Unfilter<2>(kind, row, above);
    case 3: return Unfilter<3>(kind, row, above);
    case 4: return Unfilter<4>(kind, row, above);
    case 6: return Unfilter<6>(kind, row, above);
    case 8: return Unfilter<8>(kind, row, above);
    default: return false;
  }
}

}  // namespace varur::png
