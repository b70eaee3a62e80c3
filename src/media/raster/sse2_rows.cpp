// The pixel rule for four 32-bit pixels at a time.
#include <emmintrin.h>

#include "media/raster/rows.h"

namespace varur::raster {
namespace {

using Words [[gnu::vector_size(16)]] = std::uint32_t;  // four pixels
using Lanes [[gnu::vector_size(16)]] = std::uint16_t;  // two channels of each, with room for a product

constexpr int kStep = 4;
constexpr std::uint32_t kTopByte = ~Xrgb8888::kColorBits;

template <typename To, typename From>
To As(From vector) {
  return reinterpret_cast<To>(vector);
}

Words Load(const void* pixels) { return As<Words>(_mm_loadu_si128(static_cast<const __m128i*>(pixels))); }
void Store(void* pixels, Words words) { _mm_storeu_si128(static_cast<__m128i*>(pixels), As<__m128i>(words)); }
Words Repeat(std::uint32_t word) { return Words{} + word; }
bool All(Words mask) { return _mm_movemask_epi8(As<__m128i>(mask)) == 0xFFFF; }

template <typename Vector>
Vector Select(Vector mask, Vector ifSet, Vector ifClear) {
  return (mask & ifSet) | (~mask & ifClear);
}

Lanes HighProduct(Lanes a, Lanes b) { return As<Lanes>(_mm_mulhi_epu16(As<__m128i>(a), As<__m128i>(b))); }

// Exact for every 16-bit product: 0x8081 / 2^23 is just above 1 / 255.
Lanes Scale255(Lanes value, Lanes factor) { return HighProduct(value * factor, Lanes{} + 0x8081) >> 7; }

// `weight` is of 2^8.
Lanes Mix(Lanes from, Lanes to, Lanes weight) { return (from * (kWhole - weight) + to * weight) >> 8; }

// `weight` is of 2^16. Taken as unsigned, a negative difference is 2^16 too large, which adds the weight once.
Lanes MixFinely(Lanes from, Lanes to, Lanes weight) {
  const Lanes difference = to - from;
  const Lanes negative = As<Lanes>(_mm_srai_epi16(As<__m128i>(difference), 15));
  return from + HighProduct(difference, weight) - (negative & weight);
}

// Pixels are worked on in two halves. The fourth byte rides along with green; its weights are 0, so mixing keeps it.
struct Halves {
  Lanes blueRed;
  Lanes greenTop;

  static Halves OfPixels(Words pixels) { return {As<Lanes>(pixels) & 0xFF, As<Lanes>(pixels) >> 8}; }
  static Halves OfWeights(Words weights) { return {As<Lanes>(weights | weights << 16), As<Lanes>(weights)}; }
  Words Pixels() const { return As<Words>(blueRed | greenTop << 8); }
};

// The new channel values or, when adding and subtracting, the term.
template <BlendMode Mode, bool Weighted>
[[gnu::always_inline]] inline Lanes Blend(Lanes target, Lanes source, Lanes alpha, Lanes param) {
  if constexpr (Mode == BlendMode::kNone) {
    return Weighted ? Mix(target, source, alpha) : source;
  } else if constexpr (Mode == BlendMode::kMultiply) {
    return Weighted ? HighProduct(source * target, alpha) : source * target >> 8;
  } else if constexpr (Mode == BlendMode::kAdd || Mode == BlendMode::kSubtract) {
    const Lanes opaque = Scale255(source, param);
    return Weighted ? Select(As<Lanes>(alpha == kWhole), opaque, HighProduct(source, alpha * param)) : opaque;
  } else {
    const Lanes goal = Mode == BlendMode::kMultiplyAlpha ? source * target >> 8 : source;
    return Weighted ? MixFinely(target, goal, alpha * param) : Mix(target, goal, param);
  }
}

template <BlendMode Mode, TexelKind Kind, bool Tinted>
class VectorRule {
 public:
  static constexpr bool kCopiesOpaque = Mode == BlendMode::kNone && !Tinted;

  explicit VectorRule(const Brush& brush)
      : param_(Halves::OfWeights(Repeat(brush.blending.param))),
        bright_(Halves::OfPixels(Repeat(brush.blending.bright))),
        key_(Repeat(brush.key)) {}

  [[gnu::always_inline]] void Draw(std::byte* pixels, Words texels) const {
    Words alpha = texels >> Xrgb8888::kAlphaShift;
    Words leftOut{};
    Words opaque = HasAlpha(Kind) ? Words{} : ~Words{};
    if constexpr (Kind == TexelKind::kKeyed) {
      leftOut = As<Words>(texels == key_);
    } else if constexpr (Kind == TexelKind::kTestedAlpha) {
      leftOut = As<Words>(alpha == 0);
      opaque = As<Words>(alpha == 255);
      // Most of a sprite is wholly solid or wholly clear.
      if (kCopiesOpaque && All(opaque)) return Store(pixels, texels);
      if (All(leftOut)) return;
      alpha -= opaque;  // 255 becomes kWhole
    }

    const Words target = Load(pixels);
    Words result = Combine(target, texels, Halves::OfWeights(alpha));
    if constexpr (kCopiesOpaque) result = HasAlpha(Kind) ? result | (opaque & kTopByte) : texels;
    Store(pixels, HasAlpha(Kind) && kMixes ? result : Select(leftOut, target, result));
  }

 private:
  static constexpr bool kPacked = Mode == BlendMode::kAdd || Mode == BlendMode::kSubtract;
  // A mix leaves a channel of weight 0 as it is.
  static constexpr bool kMixes = Mode == BlendMode::kNone ? HasAlpha(Kind) : !kPacked && Mode != BlendMode::kMultiply;

  [[gnu::always_inline]] Words Combine(Words target, Words texels, Halves alpha) const {
    const Halves old = Halves::OfPixels(target);
    Halves source = Halves::OfPixels(Mode == BlendMode::kInvertSource ? ~texels : texels);
    if constexpr (Tinted) {
      source = {Scale255(source.blueRed, bright_.blueRed), Scale255(source.greenTop, bright_.greenTop)};
    }
    const Words blended =
        Halves{Blend<Mode, HasAlpha(Kind)>(old.blueRed, source.blueRed, alpha.blueRed, param_.blueRed),
               Blend<Mode, HasAlpha(Kind)>(old.greenTop, source.greenTop, alpha.greenTop, param_.greenTop)}
            .Pixels();
    if constexpr (Mode == BlendMode::kAdd) return PackedAdd<Xrgb8888>(target, blended);
    if constexpr (Mode == BlendMode::kSubtract) return PackedSubtract<Xrgb8888>(target, blended);
    return kMixes ? blended : Select(Repeat(kTopByte), target, blended);
  }

  Halves param_;
  Halves bright_;
  Words key_;
};

template <BlendMode Mode, TexelKind Kind, bool Tinted>
void DrawVectors(const Brush& brush, std::byte* target, const std::uint32_t* texels, int count) {
  const VectorRule<Mode, Kind, Tinted> rule(brush);
  const Words solid = Repeat(texels[0]);
  for (std::ptrdiff_t i = 0; i < count; i += kStep) {
    rule.Draw(target + i * sizeof *texels, Kind == TexelKind::kSolid ? solid : Load(texels + i));
  }
}

template <BlendMode Mode, TexelKind Kind>
void DrawRow(const Brush& brush, const Run& run) {
  const int whole = run.count & -kStep;
  if (whole > 0) {
    const auto draw = brush.blending.Tinted() ? DrawVectors<Mode, Kind, true> : DrawVectors<Mode, Kind, false>;
    draw(brush, run.target, run.texels, whole);
  }
  if (whole < run.count) {
    const Run rest{run.target + whole * sizeof *run.texels, run.texels + (Kind == TexelKind::kSolid ? 0 : whole),
                   nullptr, run.count - whole};
    PlainRow(MemImgFormat::kXrgb8888, Mode)(brush, rest);
  }
}

}  // namespace

RowKernel Sse2Row(BlendMode mode, TexelKind kind) {
  return ForMode(mode, [kind]<BlendMode Mode>(ModeConstant<Mode>) -> RowKernel {
    switch (kind) {
      case TexelKind::kSolid: return DrawRow<Mode, TexelKind::kSolid>;
      case TexelKind::kOpaque: return DrawRow<Mode, TexelKind::kOpaque>;
      case TexelKind::kKeyed: return DrawRow<Mode, TexelKind::kKeyed>;
      case TexelKind::kAlpha: return DrawRow<Mode, TexelKind::kAlpha>;
      case TexelKind::kTestedAlpha: return DrawRow<Mode, TexelKind::kTestedAlpha>;
    }
    return nullptr;
  });
}

}  // namespace varur::raster
