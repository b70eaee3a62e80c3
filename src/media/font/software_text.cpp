#include "media/font/software_text.h"

#include <cmath>

#include "media/base/bytes.h"
#include "media/graphics/graph_frame.h"
#include "media/raster/draw.h"

namespace varur {
namespace {

// A stretched text is given this many pixels more, lest rounding cut its last ones off.
constexpr int kStretchSlack = 3;

int Whole(double value) { return Truncate(static_cast<float>(value)); }

// The pixels of a cell as they fall on the target.
struct CellWalk {
  const std::uint8_t* first;
  std::ptrdiff_t columnStep;
  std::ptrdiff_t rowStep;
};

template <typename Pixel>
void WriteCell(MemImg& target, const Rect& to, CellWalk from, const InkTable& ink) {
  const int width = to.Width();
  for (int y = 0; y < to.Height(); ++y) {
    const std::uint8_t* const source = from.first + y * from.rowStep;
    std::byte* const row = target.At(to.left, to.top + y);
#pragma GCC unroll 4
    for (int x = 0; x < width; ++x) {
      const std::uint8_t byte = source[x * from.columnStep];
      if (byte != 0) StoreLittleEndian(row + x * sizeof(Pixel), static_cast<Pixel>(ink[byte]));
    }
  }
}

class SoftwareText {
 public:
  SoftwareText(const TextLayout& layout, const TextPlacement& placement, const TextColors& colors)
      : layout_(layout),
        placement_(placement),
        face_(layout.Font().Face()),
        target_(*GetDrawState().softwareTarget),
        colors_{target_.Layout().format, PixelOf(colors.text), PixelOf(colors.edge)} {}

  void DrawDirectly() { Write(target_, GetDrawState().clip, Truncate(placement_.at)); }

  void DrawBlended() {
    const Point at = Truncate(placement_.at);
    Size size = MeasuredSize();
    const int laterLines = placement_.IsVertical() ? size.width - layout_.Font().LineHeight() : 0;
    if (face_.style.italic) size.width += face_.metrics.cellWidth / 2;
    Rect visible = Intersect(Rect::At({at.x - laterLines, at.y}, size), GetDrawState().clip);

    // A blend graph has its corner at the text's.
    std::optional<MemImg> blendView;
    if (const MemImg* const blendImage = BlendImage()) {
      visible = Intersect(visible, Rect::At(at, blendImage->Extent()));
      if (!visible.Empty()) blendView = blendImage->MakeView(Rect::At(visible.Origin() - at, visible.Extent()));
    }
    if (visible.Empty()) return;
    if (const auto text = RenderTextToWorkImage(visible.Extent(), at - visible.Origin())) {
      raster::Blit(target_, Settings(), {*text, true, blendView ? &*blendView : nullptr}, visible.Origin());
    }
  }

  // The whole work image is stretched, and clipped to the text, so that the ratio does not depend on the text.
  void DrawScaled() {
    const TextScale scale = placement_.Scale();
    const Size size = MeasuredSize();
    const auto sampledSlack = [](double rate) { return Whole((kStretchSlack + 1) / std::min(std::abs(rate), 1.0)); };
    const auto text = RenderTextToWorkImage(size, {Indent(size), 0}, {sampledSlack(scale.x), sampledSlack(scale.y)});
    if (!text) return;

    const Point at{Whole(Truncate(placement_.at.x) - Indent(size) * scale.x), Truncate(placement_.at.y)};
    const auto stretched = [&](Size source) {
      return Rect::At(at,
                      {Whole(source.width * scale.x) + kStretchSlack, Whole(source.height * scale.y) + kStretchSlack});
    };
    MemImgDrawState settings = Settings();
    settings.area = Intersect(settings.area, Ordered(stretched(text->Extent())));
    raster::BlitStretch(target_, settings, {WorkImage(), true, BlendImage()}, stretched(WorkImage().Extent()));
  }

  void DrawRotated() {
    const Size size = MeasuredSize();
    const auto text = RenderTextToWorkImage(size, {Indent(size), 0});
    if (!text) return;

    const auto [x, y] = placement_.Scale();
    const auto [center, angle] = *placement_.rotation;
    if (angle == 0) {
      const Point corner{Whole(placement_.at.x - x * center.x), Whole(placement_.at.y - y * center.y)};
      const Rect to = Rect::At(corner, {Whole(text->Width() * x), Whole(text->Height() * y)});
      return raster::BlitStretch(target_, Settings(), {*text, true}, to);
    }
    const auto turn = static_cast<float>(angle);
    const PointF middle = TurnAbout(placement_.at, (text->Width() * 0.5 - center.x) * x,
                                    (text->Height() * 0.5 - center.y) * y, SinCosFloat(turn));
    raster::BlitRotate(target_, Settings(), {*text, true},
                       {Truncate(middle), turn, static_cast<float>(x), static_cast<float>(y)});
  }

 private:
  std::uint32_t PixelOf(const Rgba& color) const {
    return MakeScreenColorCode(color.red, color.green, color.blue) & target_.Format().ColorMask();
  }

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

  Size MeasuredSize() const {
    const auto [along, across] = layout_.Measure();
    return placement_.IsVertical() ? Size{Whole(across), Whole(along)} : Size{Whole(along), Whole(across)};
  }

  // Vertical text starts at the right of its box.
  int Indent(Size size) const { return placement_.IsVertical() ? size.width - face_.metrics.height : 0; }

  std::uint32_t TransparentPixel() const {
    std::uint32_t pixel = 0;
    while (!IsAntialiased(face_.style.type) && (pixel == colors_.text || pixel == colors_.edge)) ++pixel;
    return pixel;
  }

  // A view of the work image's corner, as much of `size` as there is. Beyond it, `margin` more is cleared.
  std::optional<MemImg> RenderTextToWorkImage(Size size, Point at, Size margin = {}) {
    MemImg& work = WorkImage();
    const Rect box = Intersect(Rect::At({}, size), work.Bounds());
    if (box.Empty()) return std::nullopt;
    work.SetTransparentColor(TransparentPixel());
    work.FillRaw({0, 0, box.right + margin.width, box.bottom + margin.height}, TransparentPixel());
    Write(work, box, at);
    return work.MakeView(box);
  }

  void Write(MemImg& image, const Rect& clip, Point at) const {
    MemoryCells& cells = *layout_.Font().Cache().Memory();
    const InkTable& ink = cells.Ink(colors_);
    const std::ptrdiff_t pitch = cells.Room();
    const bool vertical = placement_.IsVertical();
    const Point origin = at + Truncate(TextPlacement{.direction = placement_.direction}.Origin(face_.metrics));
    const auto writeCell = image.BytesPerPixel() == 2 ? WriteCell<std::uint16_t> : WriteCell<std::uint32_t>;
    const Rect bounds = Intersect(clip, image.Bounds());

    layout_.Walk({1, 1}, [&](const Glyph& glyph, LineVector pen) {
      if (glyph.IsImage()) return;
      const auto [width, height] = glyph.size;
      const Point set = glyph.offset + Point{Whole(pen.along), Whole(pen.across)};
      const Rect whole = vertical
                             ? Rect::At(origin + Point{face_.metrics.height - set.y - height, set.x}, {height, width})
                             : Rect::At(origin + set, glyph.size);
      const Rect to = Intersect(whole, bounds);
      if (to.Empty()) return;
      const auto [right, down] = to.Origin() - whole.Origin();
      const std::uint8_t* const pixels = cells.Pixels(glyph.cell);
      writeCell(image, to,
                vertical ? CellWalk{pixels + (height - 1 - right) * pitch + down, -pitch, 1}
                         : CellWalk{pixels + down * pitch + right, 1, pitch},
                ink);
    });
  }

  const TextLayout& layout_;
  const TextPlacement& placement_;
  const Typeface& face_;
  MemImg& target_;
  InkColors colors_;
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

}  // namespace varur
