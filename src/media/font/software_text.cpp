#include "media/font/software_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "media/base/bytes.h"
#include "media/graphics/graph_frame.h"
#include "media/raster/draw.h"

namespace varur {
namespace {

// A stretched text is given this many pixels more, lest rounding cut its last ones off.
constexpr int kStretchSlack = 3;
// For the scaled and rotated draws the work image is cleared this much further right and down than the text's box.
constexpr int kClearedBeyond = kStretchSlack + 1;

int Whole(double value) { return Truncate(static_cast<float>(value)); }

// Glyphs further away than this are not drawn, which keeps sums of coordinates from overflowing.
constexpr double kMaxPen = 1 << 24;

// The pixels of a cell as they fall on the target.
struct CellWalk {
  const std::uint8_t* first;
  std::ptrdiff_t columnStep;
  std::ptrdiff_t rowStep;
};

// Where nothing has been written yet, storing every pixel is about twice as fast as choosing.
enum class Ground { kClear, kInUse };

template <typename Pixel, Ground kGround>
void WriteCell(MemImg& target, const Rect& to, CellWalk from, const InkTable& ink) {
  const auto [width, height] = to.Extent();
  // Taken once: the stores below might otherwise be the image's own fields, for all the compiler knows.
  std::byte* const firstRow = target.At(to.left, to.top);
  const std::ptrdiff_t pitch = target.Pitch();
  // Upright text, the usual case, reads its cells' rows straight along, which the compiler then lays out better.
  const auto writeRows = [&](auto columnStep) {
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* const source = from.first + y * from.rowStep;
      std::byte* const row = firstRow + y * pitch;
      const auto write = [&](int x) {
        const std::uint8_t byte = source[x * columnStep];
        if (kGround == Ground::kClear || byte != 0) StoreLittleEndian(row + x * sizeof(Pixel), Pixel(ink[byte]));
      };
      // Four at a time and then the rest one by one: on rows as short as a glyph's, that beats finding where to
      // enter a longer unrolled loop.
      int x = 0;
      for (; x + 4 <= width; x += 4) {
        write(x);
        write(x + 1);
        write(x + 2);
        write(x + 3);
      }
#pragma GCC unroll 1
      for (; x < width; ++x) write(x);
    }
  };
  if (from.columnStep == 1) return writeRows(std::integral_constant<std::ptrdiff_t, 1>{});
  writeRows(from.columnStep);
}

// Rows of a cell already through the ink, four bytes a pixel, `pitch` bytes apart.
void CopyInkedCell(MemImg& target, const Rect& to, const std::byte* first, std::ptrdiff_t pitch) {
  const auto [width, height] = to.Extent();
  std::byte* const firstRow = target.At(to.left, to.top);
  const std::ptrdiff_t targetPitch = target.Pitch();
  // A glyph's rows are too short for a call to pay: they go over in vectors, and what is left a pixel at a time.
  constexpr int kVector = 16 / sizeof(std::uint32_t);
  const int vectored = width / kVector * kVector;
  for (int y = 0; y < height; ++y) {
    const std::byte* const source = first + y * pitch;
    std::byte* const row = firstRow + y * targetPitch;
    int x = 0;
    for (; x < vectored; x += kVector)
      std::memcpy(row + x * sizeof(std::uint32_t), source + x * sizeof(std::uint32_t), 16);
#pragma GCC unroll 1
    for (; x < width; ++x) {
      std::memcpy(row + x * sizeof(std::uint32_t), source + x * sizeof(std::uint32_t), sizeof(std::uint32_t));
    }
  }
}

template <Ground kGround>
void WriteCell(MemImg& target, const Rect& to, CellWalk from, const InkTable& ink) {
  if (target.BytesPerPixel() == sizeof(std::uint16_t)) return WriteCell<std::uint16_t, kGround>(target, to, from, ink);
  WriteCell<std::uint32_t, kGround>(target, to, from, ink);
}

// How the boxes of a text's glyphs are laid out.
struct CellFrame {
  bool turned = false;  // a quarter clockwise, for vertical text
  Point origin;         // of the pen's start
};

// Calls `visit(const Glyph&, const Rect& box)` for each glyph that is in a cell.
void ForEachCell(const TextLayout& layout, CellFrame frame, auto visit) {
  const int height = layout.Font().Face().metrics.height;
  layout.Walk({1, 1}, [&](const Glyph& glyph, LineVector pen) {
    if (glyph.IsImage() || std::max(std::abs(pen.along), std::abs(pen.across)) > kMaxPen) return;
    const Rect box = Rect::At(glyph.offset + Point{int(pen.along), int(pen.across)}, glyph.size);
    const Rect turned{height - box.bottom, box.left, height - box.top, box.right};
    visit(glyph, Shifted(frame.turned ? turned : box, frame.origin));
  });
}

// `start` is a pixel of the glyph's box.
CellWalk WalkFrom(const MemoryCells& cells, const Glyph& glyph, Point start, bool turned) {
  const std::uint8_t* const pixels = cells.Pixels(glyph.cell);
  const std::ptrdiff_t pitch = cells.Room();
  if (!turned) return {pixels + start.y * pitch + start.x, 1, pitch};
  return {pixels + (glyph.size.height - 1 - start.x) * pitch + start.y, -pitch, 1};
}

// The rest of an area that cells are written into, filled with the clear ink as they go. Where the cells follow one
// another from left to right without overlapping, as in a line of upright text or a single glyph, which the runtime
// draws most, the fill goes round them, so that each pixel is written once; otherwise all that is left is filled when
// the first cell out of turn comes.
class FillAround {
 public:
  FillAround(MemImg& image, const Rect& area, std::uint32_t clear, bool inTurn)
      : image_(image), area_(area), clear_(clear), filled_(area.left) {
    if (!inTurn) FillTheRest();
  }
  ~FillAround() { FillTheRest(); }
  FillAround(const FillAround&) = delete;
  FillAround& operator=(const FillAround&) = delete;

  // Before a cell is written at `to`.
  void Before(const Rect& to) {
    if (to.left < filled_) return FillTheRest();
    Fill({filled_, area_.top, to.left, area_.bottom});
    Fill({to.left, area_.top, to.right, to.top});
    Fill({to.left, to.bottom, to.right, area_.bottom});
    filled_ = to.right;
  }

 private:
  void Fill(const Rect& rect) { image_.FillRaw(rect, clear_); }
  // Nothing is written right of the filled columns, so that is all there is left.
  void FillTheRest() {
    Fill({filled_, area_.top, area_.right, area_.bottom});
    filled_ = area_.right;
  }

  MemImg& image_;
  Rect area_;
  std::uint32_t clear_;
  int filled_;  // the columns left of it are filled, or written by cells
};

// Writes what falls within `clip` of the image, with the frame's origin at `at`. With `clearArea`, which holds `clip`,
// that area is cleared first, and the cells are written over it. `ink` is the table that the font's cells gave last.
void WriteCells(const TextLayout& layout, CellFrame frame, const InkTable& ink, MemImg& image, const Rect& clip,
                Point at, Ground ground, const Rect* clearArea = nullptr) {
  MemoryCells& cells = *layout.Font().Cache().Memory();
  const Rect bounds = Intersect(clip, image.Bounds());
  // Upright cells written over nothing are copied through the ink, which has four bytes a pixel.
  const bool copies = !frame.turned && image.BytesPerPixel() == sizeof(std::uint32_t);
  Rect inUse = ground == Ground::kInUse ? bounds : Rect{};
  std::optional<FillAround> fill;
  if (clearArea) fill.emplace(image, *clearArea, ink[0], !frame.turned);
  ForEachCell(layout, frame, [&](const Glyph& glyph, const Rect& box) {
    const Rect to = Intersect(Shifted(box, at), bounds);
    if (to.Empty()) return;
    if (fill) fill->Before(to);
    const Point start = to.Origin() - at - box.Origin();
    const bool overNothing = Intersect(to, inUse).Empty();
    inUse = Union(inUse, to);
    if (overNothing && copies) {
      if (const std::byte* const inked = cells.InkedPixels(glyph.cell)) {
        const std::ptrdiff_t pitch = std::ptrdiff_t{cells.Room()} * std::ptrdiff_t{sizeof(std::uint32_t)};
        return CopyInkedCell(image, to, inked + start.y * pitch + start.x * std::ptrdiff_t{sizeof(std::uint32_t)},
                             pitch);
      }
    }
    const CellWalk from = WalkFrom(cells, glyph, start, frame.turned);
    if (overNothing) {
      WriteCell<Ground::kClear>(image, to, from, ink);
    } else {
      WriteCell<Ground::kInUse>(image, to, from, ink);
    }
  });
}

Rect InkBox(const TextLayout& layout, CellFrame frame) {
  Rect ink;
  ForEachCell(layout, frame, [&](const Glyph&, const Rect& box) { ink = Union(ink, box); });
  return ink;
}

// In the screen's format, as the colour codes are.
std::uint32_t PixelOf(const MemImg& image, const Rgba& color) {
  return MakeScreenColorCode(color.red, color.green, color.blue) & image.Format().ColorMask();
}

// Its boxes are measured from the text's position, unscaled.
class SoftwareText {
 public:
  SoftwareText(const TextLayout& layout, const TextPlacement& placement, const TextColors& colors)
      : layout_(layout),
        placement_(placement),
        face_(layout.Font().Face()),
        frame_{placement.IsVertical(),
               Truncate(TextPlacement{.direction = placement.direction}.Origin(layout.Font().Face().metrics))},
        target_(*GetDrawState().softwareTarget),
        ink_(layout.Font().Cache().Memory()->Ink(
            {target_.Layout().format, PixelOf(target_, colors.text), PixelOf(target_, colors.edge)})) {}

  void DrawDirectly() { Write(target_, GetDrawState().clip, Truncate(placement_.at), Ground::kInUse); }

  // Only what falls within the work box shows. Of that, only what can be seen is written into the work image, so that
  // the end of a text wider than the screen shows even where the text starts left of it.
  void DrawBlended() {
    const Rect whole = ReachingToInk(WorkBox());
    const Point corner = Truncate(placement_.at) + whole.Origin();
    Rect shown = Intersect(Rect::At({}, whole.Extent()), Shifted(GetDrawState().clip, Point{} - corner));

    // A blend graph has its corner at the work box's.
    std::optional<MemImg> blendView;
    if (const MemImg* const blendImage = BlendImage()) {
      shown = Intersect(shown, blendImage->Bounds());
      if (!shown.Empty()) blendView = blendImage->MakeView(shown);
    }
    if (const auto text = RenderTextToWorkImage(Shifted(shown, whole.Origin()))) {
      raster::Blit(target_, Settings(), {*text, true, blendView ? &*blendView : nullptr}, corner + shown.Origin());
    }
  }

  // The whole work image is stretched, and clipped to the text, so that the ratio does not depend on the text. The
  // text is drawn into the work image within its lines' box reaching to its ink, so no ink lands left of or above its
  // position.
  void DrawScaled() {
    const TextScale scale = placement_.Scale();
    // A rate of 0 squeezes the text to nothing, as the glyphs' own quads are on the devices, and NaN puts it nowhere.
    // Stretching the work image to the few pixels of slack would show what lies at its corner instead.
    const auto squeezed = [](double rate) { return !(std::abs(rate) > 0); };
    if (squeezed(scale.x) || squeezed(scale.y)) return;
    const Rect box = ReachingToInk(LineBox());
    const auto sampledSlack = [](double rate) { return Whole(kClearedBeyond / std::min(std::abs(rate), 1.0)); };
    const auto text = RenderTextToWorkImage(box, {sampledSlack(scale.x), sampledSlack(scale.y)});
    if (!text) return;

    const Point corner = Truncate(placement_.at);
    const Point at{Whole(corner.x + box.left * scale.x), Whole(corner.y + box.top * scale.y)};
    const auto stretched = [&](Size source) {
      return Rect::At(at,
                      {Whole(source.width * scale.x) + kStretchSlack, Whole(source.height * scale.y) + kStretchSlack});
    };
    MemImgDrawState settings = Settings();
    settings.area = Intersect(settings.area, Ordered(stretched(text->Extent())));
    raster::BlitStretch(target_, settings, {WorkImage(), true, BlendImage()}, stretched(WorkImage().Extent()));
  }

  // The text is cut to the box of its lines reaching to its ink.
  void DrawRotated() {
    const Rect box = ReachingToInk(LineBox());
    const auto text = RenderTextToWorkImage(box, {kClearedBeyond, kClearedBeyond});
    if (!text) return;

    const auto [x, y] = placement_.Scale();
    const PointF center = Pivot() - ToFloat(box.Origin());
    const auto angle = static_cast<float>(placement_.rotation->angle);
    if (angle != 0) {
      const PointF middle = TurnAbout(placement_.at, (text->Width() * 0.5 - center.x) * x,
                                      (text->Height() * 0.5 - center.y) * y, SinCosFloat(angle));
      return raster::BlitRotate(target_, Settings(), {*text, true},
                                {Truncate(middle), angle, static_cast<float>(x), static_cast<float>(y)});
    }
    const Point corner{Whole(placement_.at.x - x * center.x), Whole(placement_.at.y - y * center.y)};
    if (x == 1 && y == 1) return raster::Blit(target_, Settings(), {*text, true}, corner);
    raster::BlitStretch(target_, Settings(), {*text, true},
                        Rect::At(corner, {Whole(text->Width() * x), Whole(text->Height() * y)}));
  }

 private:
  // The colours have had their share of the bright colour.
  static MemImgDrawState Settings() {
    MemImgDrawState settings = GetDrawState().software;
    settings.bright = MemImgDrawState().bright;
    return settings;
  }

  static const MemImg* BlendImage() {
    const GraphRecord* const graph = LookupGraphRecord(GetDrawState().blendGraph);
    return graph ? &graph->image->pixels : nullptr;
  }

  MemImg& WorkImage() const {
    ScreenImages& images = GetScreenImages();
    return IsAntialiased(face_.style.type) ? images.fontWorkWithAlpha : images.fontWork;
  }

  // The centre of a rotation is given along and across the lines, from the start of the first, and lands on the
  // position. Vertical lines run down from their top right corner, as a device turns them.
  PointF Pivot() const {
    const PointF center = placement_.rotation->center;
    if (!placement_.IsVertical()) return center;
    return {static_cast<float>(face_.metrics.height) - center.y, center.x};
  }

  // The box of the lines, with room on the right for the lean of an italic font. Vertical lines after the first run
  // left of the position, and the box reaches out to them as it reaches down to the lines of horizontal text.
  Rect WorkBox() const {
    const int lean = face_.style.italic ? face_.metrics.cellWidth / 2 : 0;
    const auto [along, across] = layout_.Measure();
    if (!placement_.IsVertical()) return {0, 0, Whole(along) + lean, Whole(across)};
    const int lineHeight = layout_.Font().LineHeight();
    return {lineHeight - Whole(across), 0, lineHeight + lean, Whole(along)};
  }

  // Descenders reach below the lines' box, and a last glyph may reach right of it: there the box reaches out to the
  // glyphs' ink, as a device draws each glyph whole. What reaches left of or above the text's position stays cut.
  Rect ReachingToInk(const Rect& box) const {
    const Rect ink = InkBox(layout_, frame_);
    return {box.left, box.top, std::max(box.right, ink.right), std::max(box.bottom, ink.bottom)};
  }

  Rect LineBox() const {
    const auto [along, across] = layout_.Measure();
    if (!placement_.IsVertical()) return {0, 0, Whole(along), Whole(across)};
    return {face_.metrics.height - Whole(across), 0, face_.metrics.height, Whole(along)};
  }

  // A view of the work image's corner with as much of `box` as fits. Beyond it, `margin` more is cleared.
  std::optional<MemImg> RenderTextToWorkImage(const Rect& box, Size margin = {}) {
    if (box.Empty()) return std::nullopt;
    MemImg& work = WorkImage();
    const Rect used = Intersect(Rect::At({}, box.Extent()), work.Bounds());
    work.SetTransparentColor(ink_[0]);
    const Rect area{0, 0, used.right + margin.width, used.bottom + margin.height};
    WriteCells(layout_, frame_, ink_, work, used, Point{} - box.Origin(), Ground::kClear, &area);
    return work.MakeView(used);
  }

  void Write(MemImg& image, const Rect& clip, Point at, Ground ground) const {
    WriteCells(layout_, frame_, ink_, image, clip, at, ground);
  }

  const TextLayout& layout_;
  const TextPlacement& placement_;
  const Typeface& face_;
  CellFrame frame_;
  MemImg& target_;
  const InkTable& ink_;
};

bool IsOpaque(Blend blend) { return blend.mode == BlendMode::kNone || blend == Blend{BlendMode::kAlpha, 255}; }

}  // namespace

void DrawTextSoftware(const TextLayout& layout, const TextPlacement& placement, const TextColors& colors) {
  SoftwareText text(layout, placement, colors);
  if (placement.rotation) return text.DrawRotated();
  if (placement.scale) return text.DrawScaled();
  if (IsOpaque(GetDrawState().blend) && !IsAntialiased(layout.Font().Face().style.type)) return text.DrawDirectly();
  text.DrawBlended();
}

Rect MemoryTextInkBox(const TextLayout& layout) { return InkBox(layout, {}); }

void WriteMemoryTextBlock(const TextLayout& layout, const TextColors& colors, const Rect& area, MemImg& image) {
  const auto pixelOf = [&](const Rgba& color) {
    return MakeFormatColorCode(image.Format(), color) & image.Format().ColorMask();
  };
  const InkColors inkColors{image.Layout().format, pixelOf(colors.text), pixelOf(colors.edge), true};
  const InkTable& ink = layout.Font().Cache().Memory()->Ink(inkColors);
  const Rect corner = Rect::At({}, area.Extent());
  image.FillRaw(corner, ink[0]);
  WriteCells(layout, {}, ink, image, corner, Point{} - area.Origin(), Ground::kClear);
}

}  // namespace varur
