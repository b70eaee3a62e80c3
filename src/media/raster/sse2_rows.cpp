// The pixel rule for four 32-bit pixels at a time.
#include <emmintrin.h>

#include "media/raster/rows.h"

namespace varur::raster {
namespace {

using Words [[gnu::vector_size(16)]] = std::uint32_t;  // four pixels
using Lanes [[gnu::vector_size(16)]] = std::uint16_t;  // two channels of each, with room for a product

constexpr int kStep = 4;
constexpr std::uint32_t kTopByte = ~Xrgb8888::kColorBits;

// The rows of a narrow image lie a pitch apart, further than the processor looks ahead on its own, so the rows a few
// below are asked for while one is drawn. Wide rows bring the next ones along.
constexpr int kRowsAhead = 2;
constexpr std::ptrdiff_t kNarrowRowBytes = 128;

// Of a row of at most kNarrowRowBytes, which touches at most three cache lines: those of its first byte, of the byte a
// line further on and of its last byte.
void PrefetchNarrowRow(const void* row, std::ptrdiff_t bytes) {
  constexpr std::ptrdiff_t kCacheLine = 64;
  const auto* const first = static_cast<const char*>(row);
  _mm_prefetch(first, _MM_HINT_T0);
  _mm_prefetch(first + kCacheLine, _MM_HINT_T0);
  _mm_prefetch(first + bytes - 1, _MM_HINT_T0);
}

template <typename To, typename From>
To As(From vector) {
  return reinterpret_cast<To>(vector);
}

Words Load(const void* pixels) { return As<Words>(_mm_loadu_si128(static_cast<const __m128i*>(pixels))); }
void Store(void* pixels, Words words) { _mm_storeu_si128(static_cast<__m128i*>(pixels), As<__m128i>(words)); }
Words Repeat(std::uint32_t word) { return Words{} + word; }
Words AddBytes(Words a, Words b) { return As<Words>(_mm_add_epi8(As<__m128i>(a), As<__m128i>(b))); }

// One bit for each pixel whose fourth byte is `value`: the sign of the fourth byte's comparison.
int FourthBytesEqual(Words pixels, std::uint8_t value) {
  const __m128i equal = _mm_cmpeq_epi8(As<__m128i>(pixels), _mm_set1_epi8(static_cast<char>(value)));
  return _mm_movemask_ps(_mm_castsi128_ps(equal));
}
constexpr int kAllFour = 0xF;

template <typename Vector>
Vector Select(Vector mask, Vector ifSet, Vector ifClear) {
  return (mask & ifSet) | (~mask & ifClear);
}

Lanes HighProduct(Lanes a, Lanes b) { return As<Lanes>(_mm_mulhi_epu16(As<__m128i>(a), As<__m128i>(b))); }

// Exact for every 16-bit product: 0x8081 / 2^23 is just above 1 / 255.
Lanes Scale255(Lanes value, Lanes factor) { return HighProduct(value * factor, Lanes{} + 0x8081) >> 7; }

// What to add to the byte `from`, wrapping around, to go `weight` / 2^8 of the way.
Lanes MixStep(Lanes from, Lanes to, Lanes weight) { return (to - from) * weight >> 8; }

// The same for a weight of 2^16. Taken as unsigned, a negative difference is 2^16 too large, which adds the weight
// once.
Lanes FineMixStep(Lanes from, Lanes to, Lanes weight) {
  const Lanes difference = to - from;
  const Lanes negative = As<Lanes>(_mm_srai_epi16(As<__m128i>(difference), 15));
  return (HighProduct(difference, weight) - (negative & weight)) & 0xFF;
}

// Pixels are worked on in two halves. The fourth byte rides along with green; its weights are 0, so mixing keeps it.
struct Halves {
  Lanes blueRed;
  Lanes greenTop;

  static Halves OfPixels(Words pixels) { return {As<Lanes>(pixels) & 0xFF, As<Lanes>(pixels) >> 8}; }
  // Weights are at most kWhole, so their upper halves are 0 and copying the lower half doubles them.
  static Halves OfWeights(Words weights) {
    const Lanes lower = As<Lanes>(weights);
    return {__builtin_shufflevector(lower, lower, 0, 0, 2, 2, 4, 4, 6, 6), lower};
  }
  Words Pixels() const { return As<Words>(blueRed | greenTop << 8); }
};

// The step of a mix, the term to add or subtract, or else the new channel values.
template <BlendMode Mode, bool Weighted>
[[gnu::always_inline]] inline Lanes Blend(Lanes target, Lanes source, Lanes alpha, Lanes param) {
  if constexpr (Mode == BlendMode::kNone) {
    return Weighted ? MixStep(target, source, alpha) : source;
  } else if constexpr (Mode == BlendMode::kMultiply) {
    return Weighted ? HighProduct(source * target, alpha) : source * target >> 8;
  } else if constexpr (Mode == BlendMode::kAdd || Mode == BlendMode::kSubtract) {
    const Lanes opaque = Scale255(source, param);
    return Weighted ? Select(As<Lanes>(alpha == kWhole), opaque, HighProduct(source, alpha * param)) : opaque;
  } else {
    const Lanes goal = Mode == BlendMode::kMultiplyAlpha ? source * target >> 8 : source;
    return Weighted ? FineMixStep(target, goal, alpha * param) : MixStep(target, goal, param);
  }
}

template <BlendMode Mode, TexelKind Kind, bool Tinted>
class VectorRule {
 public:
  static constexpr bool kCopiesOpaque = Mode == BlendMode::kNone && !Tinted;
  // Tinted opaque texels replace the colour and keep the target's fourth byte, so no mix is needed for them.
  static constexpr bool kTintsOpaque = Mode == BlendMode::kNone && Tinted;

  explicit VectorRule(const Brush& brush)
      : param_(Halves::OfWeights(Repeat(brush.blending.param))),
        bright_(Halves::OfPixels(Repeat(brush.blending.bright))),
        key_(Repeat(brush.key)) {}

  [[gnu::always_inline]] void Draw(std::byte* pixels, Words texels) const {
    if constexpr (Kind == TexelKind::kTestedAlpha) {
      // Most pixels of a sprite are clear or solid, and most of a text's are clear.
      if (FourthBytesEqual(texels, 0) == kAllFour) return;
      // Not before: a clear group has no use for it.
      const Words alpha = texels >> Xrgb8888::kAlphaShift;
      const int solid = FourthBytesEqual(texels, 255);
      // Without a solid texel the alphas are the weights as they stand, which spares the steps that mend them.
      if (solid == 0) return Weigh(pixels, texels, alpha, Words{});
      if (kCopiesOpaque && solid == kAllFour) return Store(pixels, texels);
      if (kTintsOpaque && solid == kAllFour) return Store(pixels, Select(Repeat(kTopByte), Load(pixels), Tint(texels)));
      return Weigh(pixels, texels, alpha, As<Words>(alpha == 255));
    } else {
      Weigh(pixels, texels, texels >> Xrgb8888::kAlphaShift, HasAlpha(Kind) ? Words{} : ~Words{});
    }
  }

 private:
  // `opaque` marks the texels of full alpha, whose weight is kWhole.
  [[gnu::always_inline]] void Weigh(std::byte* pixels, Words texels, Words alpha, Words opaque) const {
    Words leftOut{};
    if constexpr (Kind == TexelKind::kKeyed) leftOut = As<Words>(texels == key_);
    if constexpr (Kind == TexelKind::kTestedAlpha) {
      leftOut = As<Words>(alpha == 0);
      alpha -= opaque;  // 255 becomes kWhole
    }

    const Words target = Load(pixels);
    Words result = Combine(target, texels, Halves::OfWeights(alpha));
    if constexpr (kCopiesOpaque) result = HasAlpha(Kind) ? result | (opaque & kTopByte) : texels;
    Store(pixels, HasAlpha(Kind) && kMixes ? result : Select(leftOut, target, result));
  }

  static constexpr bool kPacked = Mode == BlendMode::kAdd || Mode == BlendMode::kSubtract;
  // A mix leaves a channel of weight 0 as it is.
  static constexpr bool kMixes = Mode == BlendMode::kNone ? HasAlpha(Kind) : !kPacked && Mode != BlendMode::kMultiply;

  [[gnu::always_inline]] Halves TintedHalves(Words texels) const {
    const Halves source = Halves::OfPixels(texels);
    return {Scale255(source.blueRed, bright_.blueRed), Scale255(source.greenTop, bright_.greenTop)};
  }
  [[gnu::always_inline]] Words Tint(Words texels) const { return TintedHalves(texels).Pixels(); }

  [[gnu::always_inline]] Words Combine(Words target, Words texels, Halves alpha) const {
    const Halves old = Halves::OfPixels(target);
    const Words sourceTexels = Mode == BlendMode::kInvertSource ? ~texels : texels;
    const Halves source = Tinted ? TintedHalves(sourceTexels) : Halves::OfPixels(sourceTexels);
    const Words blended =
        Halves{Blend<Mode, HasAlpha(Kind)>(old.blueRed, source.blueRed, alpha.blueRed, param_.blueRed),
               Blend<Mode, HasAlpha(Kind)>(old.greenTop, source.greenTop, alpha.greenTop, param_.greenTop)}
            .Pixels();
    if constexpr (Mode == BlendMode::kAdd) return PackedAdd<Xrgb8888>(target, blended);
    if constexpr (Mode == BlendMode::kSubtract) return PackedSubtract<Xrgb8888>(target, blended);
    return kMixes ? AddBytes(target, blended) : Select(Repeat(kTopByte), target, blended);
  }

  Halves param_;
  Halves bright_;
  Words key_;
};

// Leaves out what is left of each row after its last whole vector.
template <BlendMode Mode, TexelKind Kind, bool Tinted>
void DrawVectors(const Brush& brush, Run run) {
  const VectorRule<Mode, Kind, Tinted> rule(brush);
  const Words solid = Repeat(run.texels[0]);
  const std::ptrdiff_t vectored = run.count / kStep * kStep;
  // Signed, so that a negative count of pixels moves the pointer back instead of wrapping around.
  constexpr std::ptrdiff_t kPixelBytes = sizeof *run.texels;
  for (int row = 0; row < run.rows; ++row) {
    // Counting up to 0 ends each row on the sign of the count, without a comparison.
    std::byte* const targetEnd = run.TargetRow(row) + vectored * kPixelBytes;
    // A solid run has its one texel only.
    const std::uint32_t* const texelsEnd = Kind == TexelKind::kSolid ? run.texels : run.TexelRow(row) + vectored;
    if (row + kRowsAhead < run.rows && vectored * kPixelBytes <= kNarrowRowBytes) {
      PrefetchNarrowRow(run.TargetRow(row + kRowsAhead), vectored * kPixelBytes);
      if (Kind != TexelKind::kSolid) PrefetchNarrowRow(run.TexelRow(row + kRowsAhead), vectored * kPixelBytes);
    }
    for (std::ptrdiff_t i = -vectored; i < 0; i += kStep) {
      rule.Draw(targetEnd + i * kPixelBytes, Kind == TexelKind::kSolid ? solid : Load(texelsEnd + i));
    }
  }
}

template <BlendMode Mode, TexelKind Kind>
void DrawRows(const Brush& brush, const Run& run) {
  const auto draw = brush.blending.Tinted() ? DrawVectors<Mode, Kind, true> : DrawVectors<Mode, Kind, false>;
  draw(brush, run);

  Run rest = run;
  rest.count %= kStep;
  if (rest.count == 0) return;
  const int done = run.count - rest.count;
  rest.target += done * sizeof *run.texels;
  if (Kind != TexelKind::kSolid) rest.texels += done;
  PlainRow(MemImgFormat::kXrgb8888, Mode)(brush, rest);
}

}  // namespace

RowKernel Sse2Row(BlendMode mode, TexelKind kind) {
  return ForMode(mode, [kind]<BlendMode Mode>(ModeConstant<Mode>) -> RowKernel {
    switch (kind) {
      case TexelKind::kSolid: return DrawRows<Mode, TexelKind::kSolid>;
      case TexelKind::kOpaque: return DrawRows<Mode, TexelKind::kOpaque>;
      case TexelKind::kKeyed: return DrawRows<Mode, TexelKind::kKeyed>;
      case TexelKind::kAlpha: return DrawRows<Mode, TexelKind::kAlpha>;
      case TexelKind::kTestedAlpha: return DrawRows<Mode, TexelKind::kTestedAlpha>;
    }
    return nullptr;
  });
}

}  // namespace varur::raster
