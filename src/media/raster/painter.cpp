#include "media/raster/painter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "media/base/bytes.h"
#include "media/base/numeric.h"

namespace varur::raster {
namespace {

// Takes the place of the transparent index once a palette has been looked up. No palette entry has a fourth byte.
constexpr std::uint32_t kPaletteKey = 0xFFFFFFFF;

int Param(const MemImgDrawState& state) { return std::clamp(state.blendParam, 0, 255); }

// Colours can be drawn into 16-bit and 32-bit pixels, with or without alpha, but not into palette indices, which take
// one byte where a colour needs two or four.
bool HoldsColors(const MemImg& target) {
  const MemImgLayout layout = target.Layout();
  return !layout.palette && (layout.format == MemImgFormat::kXrgb8888 || layout.format == MemImgFormat::kRgb565);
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

// One axis of an exact path, a run of pixels at a time. Within a run the part is carried as a fraction of kBits bits,
// rounded up by less than one unit at the start and at each step. A place is at least one part short of the next
// whole source pixel, and over a run of Longest() steps the rounding stays below one part, so each place comes out
// exact, and without waiting for the one before it. The first place is exact even in a run of one.
//
// kBits leaves room for a place anywhere in a source of up to 2^(62 - kBits) pixels, and a double divides to within a
// quarter of a unit of it.
template <int kBits>
class ExactRun {
 public:
  static_assert(kBits <= 50);
  static constexpr int kMaxSide = 1 << (62 - kBits);

  // What holds for every run of one axis of a path.
  class Axis {
   public:
    explicit Axis(const ExactCourse& course)
        : parts_(course.parts),
          unitsPerPart_(course.perPart * static_cast<double>(kUnit)),
          wholeStep_(course.across.whole),
          fractionStep_(Fraction(course.across.part)),
          stepsPerPixel_(course.perPixel) {}

    // At most (kUnit - 1) / parts.
    int Longest() const {
      return static_cast<int>(std::clamp(std::floor(unitsPerPart_) - 1, 1.0, double{TexturePainter::kMaxRun}));
    }

    // part / parts in units, rounded up. The estimate is off by less than a unit, and the remainder that says which
    // way, small as it is, comes out right in wrapping arithmetic.
    std::int64_t Fraction(std::int64_t part) const {
      auto quotient = static_cast<std::int64_t>(static_cast<double>(part) * unitsPerPart_);
      auto remainder = Wrapped((Unsigned(part) << kBits) - Unsigned(quotient) * Unsigned(parts_));
      if (remainder < 0) {
        --quotient;
        remainder += parts_;
      } else if (remainder >= parts_) {
        ++quotient;
        remainder -= parts_;
      }
      return quotient + (remainder > 0 ? 1 : 0);
    }

   private:
    friend class ExactRun;

    std::int64_t parts_;
    double unitsPerPart_;
    std::int64_t wholeStep_;
    std::int64_t fractionStep_;
    double stepsPerPixel_;  // infinite for a path that stands still
  };

  ExactRun(const Axis& axis, ExactPlace start)
      : whole_(start.whole),
        wholeStep_(axis.wholeStep_),
        fraction_(std::min(axis.Fraction(start.part), kUnit - 1)),
        fractionStep_(axis.fractionStep_),
        stepsPerPixel_(axis.stepsPerPixel_) {}

  std::int64_t At(std::int64_t i) const { return whole_ + i * wholeStep_ + ((fraction_ + i * fractionStep_) >> kBits); }

  // From step `first` on, inside a source, the place as one number with kBits fraction bits, and its step. Outside
  // they may wrap around, but are not read there.
  struct FixedWalk {
    std::int64_t start;
    std::int64_t step;
  };
  FixedWalk FixedAt(std::int64_t first) const {
    return {Wrapped((Unsigned(At(first)) << kBits) + Unsigned((fraction_ + first * fractionStep_) & (kUnit - 1))),
            Wrapped((Unsigned(wholeStep_) << kBits) + Unsigned(fractionStep_))};
  }

  // The steps, of the first `count`, after which the place lies in a source of `size` pixels.
  StepRange Inside(int count, std::int64_t size) const {
    const auto within = [&](std::int64_t i) { return At(i) >= 0 && At(i) < size; };
    if (within(0) && within(count - 1)) return {0, count};
    const auto firstAt = [&](std::int64_t goal, const auto& reached) {
      return FirstWhere(count, Reaching(goal), reached);
    };
    if (wholeStep_ >= 0) {
      return {firstAt(0, [&](std::int64_t i) { return At(i) >= 0; }),
              firstAt(size, [&](std::int64_t i) { return At(i) >= size; })};
    }
    return {firstAt(size, [&](std::int64_t i) { return At(i) < size; }),
            firstAt(0, [&](std::int64_t i) { return At(i) < 0; })};
  }

 private:
  static constexpr std::int64_t kUnit = std::int64_t{1} << kBits;

  // About how many steps it takes to reach `goal`.
  double Reaching(std::int64_t goal) const {
    const double start = static_cast<double>(whole_) + static_cast<double>(fraction_) / static_cast<double>(kUnit);
    return (static_cast<double>(goal) - start) * stepsPerPixel_;
  }

  // The first of the steps 0 to `count` from which on `reached` holds, starting the search at `guess`. Exact places
  // move one way only, so once `reached` holds it holds for every later step.
  static std::int64_t FirstWhere(std::int64_t count, double guess, const auto& reached) {
    std::int64_t i = std::isnan(guess)
                         ? 0
                         : static_cast<std::int64_t>(std::clamp(std::ceil(guess), 0.0, static_cast<double>(count)));
    while (i > 0 && reached(i - 1)) --i;
    while (i < count && !reached(i)) ++i;
    return i;
  }

  std::int64_t whole_;
  std::int64_t wholeStep_;
  std::int64_t fraction_;
  std::int64_t fractionStep_;
  double stepsPerPixel_;
};

void CopyRows(MemImg& target, const Rect& to, const MemImg& source, Point from) {
  const int rowBytes = to.Width() * source.BytesPerPixel();
  const int rowsAtOnce = rowBytes == source.Pitch() && rowBytes == target.Pitch() ? to.Height() : 1;
  for (int row = 0; row < to.Height(); row += rowsAtOnce) {
    std::memmove(target.At(to.left, to.top + row), source.At(from.x, from.y + row), rowBytes * rowsAtOnce);
  }
}

using ByteRange = std::pair<const std::byte*, const std::byte*>;

// From the first byte of pixel `first` up to the end of pixel `last`.
ByteRange BytesOf(const MemImg& image, Point first, Point last) {
  return {image.At(first.x, first.y), image.At(last.x, last.y) + image.BytesPerPixel()};
}

bool Overlap(ByteRange a, ByteRange b) {
  const std::less<const std::byte*> before;
  return before(a.first, b.second) && before(b.first, a.second);
}

// Whether the pixels of `to` in the target and those of `from` in the source, a rectangle of the same size, share
// memory, as when an image is drawn onto itself.
bool SharesPixels(const MemImg& target, const Rect& to, const MemImg& source, Point from) {
  const Point last{to.Width() - 1, to.Height() - 1};
  return Overlap(BytesOf(target, to.Origin(), to.Origin() + last), BytesOf(source, from, from + last));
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

ExactCourse::ExactCourse(std::int64_t partsOfAPixel, ExactPlace step)
    : parts(partsOfAPixel), across(step), perPart(1 / static_cast<double>(parts)) {
  // A span whose source place stays put, as across a triangle with one texture place at every corner or along a turned
  // image's axis, shows one source pixel, or none, all along; no number of steps reaches the next.
  const double pixelsPerStep = static_cast<double>(across.whole) + static_cast<double>(across.part) * perPart;
  perPixel = pixelsPerStep == 0 ? std::numeric_limits<double>::infinity() : 1 / pixelsPerStep;
}

Painter::Painter(MemImg& target, const MemImgDrawState& state, const Brush& brush, bool withWipes)
    : target_(&target), area_(Intersect(state.area, target.Bounds())), brush_(brush), mode_(state.blendMode) {
  if (!HoldsColors(target)) return;
  if (mode_ == BlendMode::kAlpha && brush.blending.param == 255) mode_ = BlendMode::kNone;
  const MemImgFormat format = target.Layout().format;
  kernel_ = format == MemImgFormat::kXrgb8888 && !withWipes ? Sse2Row(mode_, brush.kind)
                                                            : PlainRow(format, mode_, target.BytesPerPixel());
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

void TexturePainter::Gather(Samples& samples, int count, const auto& positionOf, int at) const {
  std::uint32_t* const texels = samples.texels.data() + at;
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
  std::uint8_t* const wipes = samples.wipes.data() + at;
  ReadPixels<std::uint8_t>(*blendImage_, count, positionOf,
                           [&](int i, std::uint8_t level) { wipes[i] = (*wipeTable_)[level]; });
}

void TexturePainter::Fetch(Samples& samples, int row, std::span<const int> columns) const {
  Gather(samples, static_cast<int>(columns.size()), [=](int i) { return Point{columns[i], row}; });
}

void TexturePainter::Draw(Span span, const Samples& samples) const {
  kernel_(brush_, {target_->At(span.left, span.y), samples.texels.data(), blendImage_ ? samples.wipes.data() : nullptr,
                   span.Count()});
}

bool TexturePainter::ReadsItsTarget() const {
  const auto whole = [](const MemImg& image) { return BytesOf(image, {}, {image.Width() - 1, image.Height() - 1}); };
  return Overlap(whole(*target_), whole(*image_));
}

void TexturePainter::DrawUnscaled(const Rect& to, Point from) const {
  if (SharesPixels(*target_, to, *image_, from)) {
    // Nothing special is done for an image drawn onto itself: each pixel is read right before its own place is written,
    // rows from the top, pixels from the left, so what the draw has written it may read again further on.
    for (int row = 0; row < to.Height(); ++row) {
      for (int column = 0; column < to.Width(); ++column) {
        DrawMapped({to.top + row, to.left + column, to.left + column + 1},
                   {(from.x + column) * kOne, (from.y + row) * kOne}, {kOne, 0});
      }
    }
    return;
  }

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

void TexturePainter::DrawMapped(Span span, const ExactPath& path, Reading reading) const {
  // More bits make longer runs, where a source is small enough for them.
  constexpr int kFineBits = 50;
  constexpr int kCoarseBits = 42;
  static_assert(ExactRun<kCoarseBits>::kMaxSide >= MemImg::kMaxSide);
  if (std::max(image_->Width(), image_->Height()) <= ExactRun<kFineBits>::kMaxSide) {
    DrawExact<kFineBits>(span, path, reading);
  } else {
    DrawExact<kCoarseBits>(span, path, reading);
  }
}

template <int kBits>
void TexturePainter::DrawExact(Span span, const ExactPath& path, Reading reading) const {
  using Along = ExactRun<kBits>;
  const ExactCourse& courseU = *path.u.course;
  const ExactCourse& courseV = *path.v.course;
  const typename Along::Axis axisU(courseU);
  const typename Along::Axis axisV(courseV);
  const int longest = std::min(axisU.Longest(), axisV.Longest());
  const PlaceArithmetic exactU(courseU.parts);
  const PlaceArithmetic exactV(courseV.parts);
  const bool severalRuns = span.Count() > longest;
  const ExactPlace runU = severalRuns ? exactU.Times(longest, courseU.across) : ExactPlace{};
  const ExactPlace runV = severalRuns ? exactV.Times(longest, courseV.across) : ExactPlace{};

  // Runs that follow on inside the source are drawn together.
  Samples samples;
  int gathered = 0;
  int gatheredFrom = span.left;
  const auto draw = [&] {
    if (gathered > 0) Draw({span.y, gatheredFrom, gatheredFrom + gathered}, samples);
    gathered = 0;
  };

  ExactPlace u = path.u.start;
  ExactPlace v = path.v.start;
  for (int left = span.left; left < span.right; left += longest) {
    const int count = std::min(span.right - left, longest);
    const Along alongU(axisU, u);
    const Along alongV(axisV, v);
    const StepRange acrossU = alongU.Inside(count, image_->Width());
    const StepRange acrossV = alongV.Inside(count, image_->Height());
    const StepRange inside{std::max(acrossU.first, acrossV.first), std::min(acrossU.last, acrossV.last)};
    if (inside.first < inside.last) {
      const int column = left + static_cast<int>(inside.first);
      const int inRun = static_cast<int>(inside.last - inside.first);
      const auto [startU, fixedStepU] = alongU.FixedAt(inside.first);
      const auto [startV, fixedStepV] = alongV.FixedAt(inside.first);
      const auto positionOf = [=](int i) {
        return std::pair{(startU + i * fixedStepU) >> kBits, (startV + i * fixedStepV) >> kBits};
      };
      if (reading == Reading::kAsItGoes) {
        for (int i = 0; i < inRun; ++i) {
          Gather(samples, 1, [&](int) { return positionOf(i); });
          Draw({span.y, column + i, column + i + 1}, samples);
        }
      } else {
        if (gathered + inRun > kMaxRun || gatheredFrom + gathered != column) draw();
        if (gathered == 0) gatheredFrom = column;
        Gather(samples, inRun, positionOf, gathered);
        gathered += inRun;
      }
      // A straight path enters and leaves the source once.
      if (inside.last < count) break;
    }
    u = exactU.Plus(u, runU);
    v = exactV.Plus(v, runV);
  }
  draw();
}

}  // namespace varur::raster
