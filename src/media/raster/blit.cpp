// Images drawn upright: at a point, or stretched into a rectangle.
#include <algorithm>
#include <cstdlib>
#include <span>

#include "media/raster/draw.h"
#include "media/raster/painter.h"

namespace varur::raster {
namespace {

// Yields the source column (or row) of one target pixel after another. Sampling is anchored at the corner of the
// unclipped rectangle's first pixel, so clipping never shifts it.
class StretchAxis {
 public:
  // The target runs between the edges `from` and `to`; the first pixel asked for is `firstVisible`.
  StretchAxis(int sourceSize, std::int64_t from, std::int64_t to, int firstVisible)
      : last_(sourceSize - 1),
        mirrored_(from > to),
        ratio_(std::max<std::int64_t>(std::abs(to - from) * kUnit / sourceSize, 1)),
        step_(std::div(kUnit, ratio_)),
        position_(std::div((firstVisible - std::min(from, to)) * kUnit, ratio_)) {}

  int Next() {
    const int index = static_cast<int>(std::min<std::int64_t>(position_.quot, last_));
    position_.quot += step_.quot;
    position_.rem += step_.rem;
    if (position_.rem >= ratio_) {
      position_.rem -= ratio_;
      ++position_.quot;
    }
    return mirrored_ ? last_ - index : index;
  }

 private:
  static constexpr std::int64_t kUnit = 1 << 16;
  using Quotient = decltype(std::div(kUnit, kUnit));

  int last_;
  bool mirrored_;
  std::int64_t ratio_;  // target pixels per source pixel, in units of 1 / kUnit
  Quotient step_;
  Quotient position_;
};

// The strip is at most one run wide.
void StretchStrip(const TexturePainter& painter, Size source, const Rect& to, const Rect& strip) {
  std::array<int, TexturePainter::kMaxRun> storage;
  const auto columns = std::span(storage).first(strip.Width());
  StretchAxis across(source.width, to.left, to.right, strip.left);
  for (int& column : columns) column = across.Next();

  TexturePainter::Samples samples;
  StretchAxis down(source.height, to.top, to.bottom, strip.top);
  int fetchedRow = -1;
  for (int y = strip.top; y < strip.bottom; ++y) {
    if (const int row = down.Next(); row != fetchedRow) {
      painter.Fetch(samples, row, columns);
      fetchedRow = row;
    }
    painter.Draw({y, strip.left, strip.right}, samples);
  }
}

// For an image stretched onto itself, which must read as it goes: row after row from the top, each row fetching its
// source pixels afresh, and a source pixel once, as the run of target pixels that it covers begins.
void StretchAsItGoes(const TexturePainter& painter, Size source, const Rect& to, const Rect& visible) {
  TexturePainter::Samples sample;
  StretchAxis down(source.height, to.top, to.bottom, visible.top);
  for (int y = visible.top; y < visible.bottom; ++y) {
    const int row = down.Next();
    StretchAxis across(source.width, to.left, to.right, visible.left);
    int fetched = -1;
    for (int x = visible.left; x < visible.right; ++x) {
      if (const int column = across.Next(); column != fetched) {
        painter.Fetch(sample, row, std::span(&column, 1));
        fetched = column;
      }
      painter.Draw({y, x, x + 1}, sample);
    }
  }
}

}  // namespace

void Blit(MemImg& target, const MemImgDrawState& state, const Source& source, Point at) {
  const auto painter = TexturePainter::Make(target, state, source);
  if (!painter) return;
  const Size size = source.image.Extent();
  const Rect visible = painter->Clip(at.x, at.y, std::int64_t{at.x} + size.width, std::int64_t{at.y} + size.height);
  if (!visible.Empty()) painter->DrawUnscaled(visible, {visible.left - at.x, visible.top - at.y});
}

void BlitStretch(MemImg& target, const MemImgDrawState& state, const Source& source, const Rect& to) {
  const Size size = source.image.Extent();
  if (std::int64_t{to.right} - to.left == size.width && std::int64_t{to.bottom} - to.top == size.height) {
    return Blit(target, state, source, to.Origin());
  }

  const auto painter = TexturePainter::Make(target, state, source);
  if (!painter) return;
  const Rect visible = Intersect(Ordered(to), painter->Area());
  if (visible.Empty()) return;
  if (painter->ReadsItsTarget()) return StretchAsItGoes(*painter, size, to, visible);
  for (int left = visible.left; left < visible.right; left += TexturePainter::kMaxRun) {
    const int right = std::min(left + TexturePainter::kMaxRun, visible.right);
    StretchStrip(*painter, size, to, {left, visible.top, right, visible.bottom});
  }
}

}  // namespace varur::raster
