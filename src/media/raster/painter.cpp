#include "media/raster/painter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "media/base/bytes.h"
#include "media/base/numeric.h"

namespace varur::raster {
namespace {

// Takes the place of the transparent index once a palette has been looked up. No palette entry has a fourth byte.
constexpr std::uint32_t kPaletteKey = 0xFFFFFFFF;

int Param(const MemImgDrawState& state) { return std::clamp(state.blendParam, 0, 255); }

bool HoldsPlainColors(const MemImg& target) {
  const MemImgLayout layout = target.Layout();
  if (layout.palette) return false;
  return layout.format == MemImgFormat::kXrgb8888 || (layout.format == MemImgFormat::kRgb565 && !layout.alpha);
}

// The other modes go through their arithmetic even at parameter 0.
bool FadedOut(const MemImgDrawState& state) {
  using enum BlendMode;
  return Param(state) == 0 && (state.blendMode == kAlpha || state.blendMode == kAdd || state.blendMode == kSubtract);
}

template <typename Format>
std::uint32_t TintColor(std::uint32_t color, const Blending& blending, int scale) {
  if (!blending.Tinted()) return color;
  const auto tint = [&](Channel c) { return Format::kFields[c].Of(color) * blending.Bright(c) / scale; };
  return (color & ~Format::kColorBits) | PackChannels<Format>(tint);
}

Brush BrushFor(const Source& source, const MemImgDrawState& state) {
  const MemImg& image = source.image;
  const bool transparent = source.transparent && image.TransparencyEnabled();
  const TexelKind withAlpha = transparent ? TexelKind::kTestedAlpha : TexelKind::kAlpha;
  const TexelKind withoutAlpha = transparent ? TexelKind::kKeyed : TexelKind::kOpaque;
  return {.blending = {Param(state), state.bright & kWhite},
          .kind = image.Layout().alpha ? withAlpha : withoutAlpha,
          .key = image.Layout().palette ? kPaletteKey : image.TransparentColor()};
}

// The numbers of steps from `first` up to, but without, `last`.
struct StepRange {
  std::int64_t first;
  std::int64_t last;
};

// Narrows the range to the steps after which a position lies in an image of `size` pixels.
void KeepInside(StepRange& range, Fixed start, Fixed step, int size) {
  const Fixed limit = size * kOne;
  if (step < 0) {
    start = limit - 1 - start;
    step = -step;
  }
  const auto stepsToReach = [&](Fixed goal) -> std::int64_t {
    if (start >= goal) return 0;
    if (start + step * range.last < goal) return range.last;
    return (goal - start + step - 1) / step;
  };
  range = {std::max(range.first, stepsToReach(0)), stepsToReach(limit)};
}

std::uint64_t Unsigned(std::int64_t value) { return static_cast<std::uint64_t>(value); }
std::int64_t Wrapped(std::uint64_t value) { return static_cast<std::int64_t>(value); }

// One axis of an exact path, a run of pixels at a time. Within a run the part is carried as a fraction of Bits()
// bits, rounded up by less than two units at the start and at each step. A place is at least one part short of the
// next whole source pixel, and over a run of Longest() steps the rounding stays below one part, so each place comes
// out exact, and without waiting for the one before it. The first place is exact even in a run of one.
class ExactRun {
 public:
  // As many bits as leave room for a place anywhere in a source of `size` pixels, and no more than a double divides
  // to within a quarter of a unit.
  static int BitsFor(int size) {
    static_assert(std::bit_width(unsigned{MemImg::kMaxSide} - 1) <= 62 - kMinBits);
    return std::min(kMaxBits, 62 - static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(size, 1) - 1))));
  }

  static int Longest(std::int64_t parts, int size) {
    const std::int64_t unit = std::int64_t{1} << BitsFor(size);
    return static_cast<int>(std::clamp<std::int64_t>((unit - 1) / (2 * parts), 1, TexturePainter::kMaxRun));
  }

  ExactRun(const ExactAxis& axis, ExactPlace start, int size)
      : bits_(BitsFor(size)),
        whole_(start.whole),
        wholeStep_(axis.across.whole),
        fraction_(std::min(Fraction(start.part, axis.parts), Unit() - 1)),
        fractionStep_(Fraction(axis.across.part, axis.parts)) {}

  int Bits() const { return bits_; }

  std::int64_t At(std::int64_t i) const { return whole_ + i * wholeStep_ + ((fraction_ + i * fractionStep_) >> bits_); }

  // From step `first` on, inside a source, the place as one number with Bits() fraction bits, and its step. Outside
  // they may wrap around, but are not read there.
  struct FixedWalk {
    std::int64_t start;
    std::int64_t step;
  };
  FixedWalk FixedAt(std::int64_t first) const {
    return {Wrapped((Unsigned(At(first)) << bits_) + Unsigned((fraction_ + first * fractionStep_) & (Unit() - 1))),
            Wrapped((Unsigned(wholeStep_) << bits_) + Unsigned(fractionStep_))};
  }

  // The steps, of the first `count`, after which the place lies in a source of `size` pixels. Exact places move one
  // way only, so the steps are found by halving.
  StepRange Inside(int count, std::int64_t size) const {
    const auto firstWhere = [count](const auto& reached) {
      std::int64_t low = 0;
      std::int64_t high = count;
      while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (reached(middle)) {
          high = middle;
        } else {
          low = middle + 1;
        }
      }
      return low;
    };
    const auto within = [&](std::int64_t i) { return At(i) >= 0 && At(i) < size; };
    if (within(0) && within(count - 1)) return {0, count};
    if (wholeStep_ >= 0) {
      return {firstWhere([&](std::int64_t i) { return At(i) >= 0; }),
              firstWhere([&](std::int64_t i) { return At(i) >= size; })};
    }
    return {firstWhere([&](std::int64_t i) { return At(i) < size; }),
            firstWhere([&](std::int64_t i) { return At(i) < 0; })};
  }

 private:
  static constexpr int kMinBits = 42;
  static constexpr int kMaxBits = 50;

  std::int64_t Unit() const { return std::int64_t{1} << bits_; }

  // The quotient is off by at most a quarter of a unit, as is the sum after it.
  std::int64_t Fraction(std::int64_t part, std::int64_t parts) const {
    return static_cast<std::int64_t>(std::ceil(
        static_cast<double>(part) / static_cast<double>(parts) * static_cast<double>(Unit()) + 0.5));
  }

  int bits_;
  std::int64_t whole_;
  std::int64_t wholeStep_;
  std::int64_t fraction_;
  std::int64_t fractionStep_;
};

// The source may be a view of the target.
void CopyRows(MemImg& target, const Rect& to, const MemImg& source, Point from) {
  const int rowBytes = to.Width() * source.BytesPerPixel();
  const int rowsAtOnce = rowBytes == source.Pitch() && rowBytes == target.Pitch() ? to.Height() : 1;
  for (int row = 0; row < to.Height(); row += rowsAtOnce) {
    std::memmove(target.At(to.left, to.top + row), source.At(from.x, from.y + row), rowBytes * rowsAtOnce);
  }
}

// Hands `store` each of `count` pixels of the image.
template <typename Pixel>
void ReadPixels(const MemImg& image, int count, const auto& positionOf, const auto& store) {
  const std::byte* const pixels = image.At(0, 0);
  const std::ptrdiff_t pitch = image.Pitch();
#pragma GCC unroll 4
  for (int i = 0; i < count; ++i) {
    const auto [x, y] = positionOf(i);
    store(i, LoadLittleEndian<Pixel>(pixels + y * pitch + x * sizeof(Pixel)));
  }
}

}  // namespace

ExactPlace PlaceArithmetic::Of(std::int64_t numerator) const {
  const std::int64_t whole = numerator / parts_ - (numerator % parts_ < 0 ? 1 : 0);
  return {whole, numerator - whole * parts_};
}

ExactPlace PlaceArithmetic::Plus(ExactPlace a, ExactPlace b) const {
  ExactPlace sum{Wrapped(Unsigned(a.whole) + Unsigned(b.whole)), a.part + b.part};
  if (sum.part >= parts_) {
    sum.part -= parts_;
    sum.whole = Wrapped(Unsigned(sum.whole) + 1);
  }
  return sum;
}

ExactPlace PlaceArithmetic::Times(std::int64_t count, ExactPlace step) const {
  const std::uint64_t magnitude = count < 0 ? 0 - Unsigned(count) : Unsigned(count);
  const auto part = Unsigned(step.part);
  const Division128 share = part == 0 || magnitude <= UINT64_MAX / part
                                ? Division128{magnitude * part / Unsigned(parts_), magnitude * part % Unsigned(parts_)}
                                : Divide128(Multiply128(magnitude, part), Unsigned(parts_));
  ExactPlace product{Wrapped(magnitude * Unsigned(step.whole) + share.quotient),
                     static_cast<std::int64_t>(share.remainder)};
  if (count >= 0) return product;
  product.whole = Wrapped(0 - Unsigned(product.whole));
  if (product.part > 0) {
    product.whole = Wrapped(Unsigned(product.whole) - 1);
    product.part = parts_ - product.part;
  }
  return product;
}

Painter::Painter(MemImg& target, const MemImgDrawState& state, const Brush& brush, bool withWipes)
    : target_(&target), area_(Intersect(state.area, target.Bounds())), brush_(brush), mode_(state.blendMode) {
  if (!HoldsPlainColors(target)) return;
  if (mode_ == BlendMode::kAlpha && brush.blending.param == 255) mode_ = BlendMode::kNone;
  const MemImgFormat format = target.Layout().format;
  kernel_ = format == MemImgFormat::kXrgb8888 && !withWipes ? Sse2Row(mode_, brush.kind) : PlainRow(format, mode_);
}

SolidPainter::SolidPainter(MemImg& target, const MemImgDrawState& state, std::uint32_t color)
    : Painter(target, state, {.blending = {Param(state)}, .kind = TexelKind::kSolid}, false), color_(color) {}

std::optional<SolidPainter> SolidPainter::Make(MemImg& target, const MemImgDrawState& state, std::uint32_t color,
                                               BrightScale scale) {
  const auto tint = target.Layout().format == MemImgFormat::kRgb565 ? TintColor<Rgb565> : TintColor<Xrgb8888>;
  const SolidPainter painter(target, state, tint(color, {.bright = state.bright & kWhite}, static_cast<int>(scale)));
  if (!painter.CanDraw() || FadedOut(state)) return std::nullopt;
  return painter;
}

TexturePainter::TexturePainter(MemImg& target, const MemImgDrawState& state, const Source& source)
    : Painter(target, state, BrushFor(source, state), source.blendImage != nullptr),
      image_(&source.image),
      blendImage_(source.blendImage),
      wipeTable_(&state.blendImageTable) {}

std::optional<TexturePainter> TexturePainter::Make(MemImg& target, const MemImgDrawState& state, const Source& source) {
  const MemImg& image = source.image;
  if (image.Bounds().Empty() || image.Layout().format != target.Layout().format || target.Layout().alpha) {
    return std::nullopt;
  }
  if (source.blendImage && !source.blendImage->Bounds().Contains(image.Bounds())) return std::nullopt;
  // A palette image is subtracted even at parameter 0, which shows in the target's lowest bits.
  if (FadedOut(state) && !(image.Layout().palette && state.blendMode == BlendMode::kSubtract)) return std::nullopt;

  const TexturePainter painter(target, state, source);
  if (!painter.CanDraw()) return std::nullopt;
  return painter;
}

void TexturePainter::Gather(Samples& samples, int count, const auto& positionOf) const {
  std::uint32_t* const texels = samples.texels.data();
  const auto storeTexel = [texels](int i, std::uint32_t pixel) { texels[i] = pixel; };
  if (image_->Layout().palette) {
    const std::uint32_t* const palette = image_->Palette().data();
    const std::uint32_t keyIndex = brush_.kind == TexelKind::kKeyed ? image_->TransparentColor() : MemImg::kPaletteSize;
    ReadPixels<std::uint8_t>(*image_, count, positionOf, [=](int i, std::uint8_t index) {
      texels[i] = index == keyIndex ? kPaletteKey : palette[index];
    });
  } else if (image_->BytesPerPixel() == sizeof(std::uint16_t)) {
    ReadPixels<std::uint16_t>(*image_, count, positionOf, storeTexel);
  } else {
    ReadPixels<std::uint32_t>(*image_, count, positionOf, storeTexel);
  }

  if (!blendImage_) return;
  ReadPixels<std::uint8_t>(*blendImage_, count, positionOf,
                           [&](int i, std::uint8_t level) { samples.wipes[i] = (*wipeTable_)[level]; });
}

void TexturePainter::Fetch(Samples& samples, int row, std::span<const int> columns) const {
  Gather(samples, static_cast<int>(columns.size()), [=](int i) { return Point{columns[i], row}; });
}

void TexturePainter::Draw(Span span, const Samples& samples) const {
  kernel_(brush_, {target_->At(span.left, span.y), samples.texels.data(), blendImage_ ? samples.wipes.data() : nullptr,
                   span.Count()});
}

void TexturePainter::DrawUnscaled(const Rect& to, Point from) const {
  const bool direct = !blendImage_ && !image_->Layout().palette;
  if (direct && brush_.kind == TexelKind::kOpaque && CopiesOpaqueTexels()) {
    CopyRows(*target_, to, *image_, from);
  } else if (direct && image_->BytesPerPixel() == sizeof(std::uint32_t)) {
    kernel_(brush_, {.target = target_->At(to.left, to.top),
                     .texels = reinterpret_cast<const std::uint32_t*>(image_->At(from.x, from.y)),
                     .count = to.Width(),
                     .rows = to.Height(),
                     .targetPitch = target_->Pitch(),
                     .texelPitch = image_->Pitch() / image_->BytesPerPixel()});
  } else {
    for (int row = 0; row < to.Height(); ++row) {
      DrawMapped({to.top + row, to.left, to.right}, {from.x * kOne, (from.y + row) * kOne}, {kOne, 0});
    }
  }
}

void TexturePainter::DrawMapped(Span span, TexturePoint start, TexturePoint step) const {
  // A straight path enters and leaves the source once, so no pixel needs a bounds test of its own.
  StepRange inside{0, span.Count()};
  KeepInside(inside, start.u, step.u, image_->Width());
  KeepInside(inside, start.v, step.v, image_->Height());

  Samples samples;
  for (std::int64_t first = inside.first; first < inside.last; first += kMaxRun) {
    const int count = static_cast<int>(std::min<std::int64_t>(inside.last - first, kMaxRun));
    const TexturePoint at{start.u + first * step.u, start.v + first * step.v};
    Gather(samples, count, [=](int i) {
      return std::pair{(at.u + i * step.u) >> kFractionBits, (at.v + i * step.v) >> kFractionBits};
    });
    const int left = span.left + static_cast<int>(first);
    Draw({span.y, left, left + count}, samples);
  }
}

void TexturePainter::DrawMapped(Span span, const ExactPath& path) const {
  const int width = image_->Width();
  const int height = image_->Height();
  const int longest = std::min(ExactRun::Longest(path.u.parts, width), ExactRun::Longest(path.v.parts, height));
  const PlaceArithmetic exactU(path.u.parts);
  const PlaceArithmetic exactV(path.v.parts);

  Samples samples;
  ExactPlace u = path.u.start;
  ExactPlace v = path.v.start;
  for (int left = span.left; left < span.right; left += longest) {
    const int count = std::min(span.right - left, longest);
    const ExactRun alongU(path.u, u, width);
    const ExactRun alongV(path.v, v, height);
    const StepRange acrossU = alongU.Inside(count, width);
    const StepRange acrossV = alongV.Inside(count, height);
    const StepRange inside{std::max(acrossU.first, acrossV.first), std::min(acrossU.last, acrossV.last)};
    if (inside.first < inside.last) {
      const auto [startU, stepU] = alongU.FixedAt(inside.first);
      const auto [startV, stepV] = alongV.FixedAt(inside.first);
      const int bitsU = alongU.Bits();
      const int bitsV = alongV.Bits();
      Gather(samples, static_cast<int>(inside.last - inside.first), [=](int i) {
        return std::pair{(startU + i * stepU) >> bitsU, (startV + i * stepV) >> bitsV};
      });
      Draw({span.y, left + static_cast<int>(inside.first), left + static_cast<int>(inside.last)}, samples);
      // A straight path enters and leaves the source once.
      if (inside.last < count) return;
    }
    u = exactU.Plus(u, exactU.Times(longest, path.u.across));
    v = exactV.Plus(v, exactV.Times(longest, path.v.across));
  }
}

}  // namespace varur::raster
