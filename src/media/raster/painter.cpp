#include "media/raster/painter.h"

#include <algorithm>
#include <cstring>

#include "media/base/bytes.h"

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

void Advance(ExactPlace& place, ExactPlace step, std::int64_t parts) {
  place.whole += step.whole;
  place.part += step.part;
  if (place.part >= parts) {
    place.part -= parts;
    ++place.whole;
  }
}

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

void TexturePainter::DrawMapped(Span span, ExactPath path) const {
  const auto inside = [&] {
    return path.u.whole >= 0 && path.u.whole < image_->Width() && path.v.whole >= 0 && path.v.whole < image_->Height();
  };
  const auto step = [&] {
    Advance(path.u, path.acrossU, path.parts);
    Advance(path.v, path.acrossV, path.parts);
  };

  // A straight path enters and leaves the source once.
  int x = span.left;
  for (; x < span.right && !inside(); ++x) step();
  struct {
    std::array<int, kMaxRun> columns;
    std::array<int, kMaxRun> rows;
  } places;
  Samples samples;
  while (x < span.right && inside()) {
    const int left = x;
    int count = 0;
    for (; x < span.right && count < kMaxRun && inside(); ++x, ++count) {
      places.columns[count] = static_cast<int>(path.u.whole);
      places.rows[count] = static_cast<int>(path.v.whole);
      step();
    }
    Gather(samples, count, [&](int i) { return Point{places.columns[i], places.rows[i]}; });
    Draw({span.y, left, x}, samples);
  }
}

}  // namespace varur::raster
