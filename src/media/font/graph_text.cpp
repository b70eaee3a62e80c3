#include "media/font/graph_text.h"

#include <array>
#include <numbers>

#include "media/base/scope_exit.h"
#include "media/font/software_text.h"
#include "media/font/text_sheet.h"
#include "media/graphics/graph_frame.h"

namespace varur {
namespace {

using Layer = TextureCells::Layer;

// A glyph's rectangle from the pen, in the font's pixels.
Rect GlyphBox(const Glyph& glyph) { return Rect::At(glyph.offset, glyph.size); }

Rect Grown(const Rect& rect, Point by) {
  return {rect.left - by.x, rect.top - by.y, rect.right + by.x, rect.bottom + by.y};
}
Rect Grown(const Rect& rect, int by) { return Grown(rect, {by, by}); }

void SetBright(const Rgba& color) { SetBrightnessColor(color.red, color.green, color.blue); }

// Takes points of a glyph to the screen.
class GlyphMapping {
 public:
  GlyphMapping(const TextPlacement& placement, const FontMetrics& metrics, bool onDevice)
      : placement_(placement), rates_(placement.Rates()), origin_(placement.Origin(metrics)), height_(metrics.height) {
    if (placement.rotation) {
      const double quarter = placement.IsVertical() ? std::numbers::pi / 2 : 0;
      turn_ = SinCosFloat(static_cast<float>(placement.rotation->angle + quarter));
    }
    // Unlike the upright draws, those of four corners are not moved onto the device's pixel centres for us.
    const bool needsShift = placement.rotation ? placement.wholePixels : placement.IsVertical();
    if (needsShift && onDevice && !GetDrawState().device.noHalfPixelOffset) origin_ = origin_ - PointF{0.5f, 0.5f};
  }

  bool IsUpright() const { return !placement_.rotation && !placement_.IsVertical(); }
  bool IsScaled() const { return placement_.scale.has_value(); }
  // Vertical glyphs on whole pixels, unscaled, are cut to their own pixels along the line: what lies beyond their
  // first and last columns would show above and below them wherever the blend mode ignores alpha.
  bool CutsBorderAlongTheLine() const {
    return !placement_.rotation && placement_.IsVertical() && !IsScaled() && placement_.wholePixels;
  }

  PointF Map(Point point, LineVector pen) const {
    const double along = pen.along + point.x * rates_.along;
    const double across = pen.across + point.y * rates_.across;
    if (placement_.rotation) {
      const PointF center = placement_.rotation->center;
      return TurnAbout(origin_, along - center.x * rates_.along, across - center.y * rates_.across, turn_);
    }
    if (placement_.IsVertical()) return FromOrigin(height_ * rates_.across - across, along);
    return FromOrigin(along, across);
  }

  Quad MapToQuad(const Rect& box, LineVector pen) const {
    return {Map({box.left, box.top}, pen), Map({box.right, box.top}, pen), Map({box.right, box.bottom}, pen),
            Map({box.left, box.bottom}, pen)};
  }

  // For upright text.
  RectF MapToRect(const Rect& box, LineVector pen) const {
    const PointF from = Map({box.left, box.top}, pen);
    const PointF to = Map({box.right, box.bottom}, pen);
    return {from.x, from.y, to.x, to.y};
  }

 private:
  PointF FromOrigin(double x, double y) const {
    return {static_cast<float>(origin_.x + x), static_cast<float>(origin_.y + y)};
  }

  const TextPlacement& placement_;
  LineVector rates_;
  PointF origin_;
  int height_;
  SinCos<float> turn_{0, 1};
};

void DrawImageGlyph(const GlyphMapping& mapping, const Glyph& glyph, LineVector pen) {
  if (!mapping.IsUpright()) {
    DrawGraphQuadF(mapping.MapToQuad(GlyphBox(glyph), pen), glyph.graph, true);
  } else if (mapping.IsScaled()) {
    DrawGraphStretchedF(mapping.MapToRect(GlyphBox(glyph), pen), glyph.graph, true);
  } else {
    DrawGraphAt(Truncate(mapping.Map(glyph.offset, pen)), glyph.graph, true);
  }
}

// Pixels of a texture to draw: `source` of `graph`, which lies at `texture` in the coordinates of the whole texture of
// `quadGraph`. Off the pixel grid they are drawn with `border` more all round, so that their outermost pixels fade out
// as the others do.
struct Texels {
  int graph = kNoHandle;
  Rect source;
  Point border;
  int quadGraph = kNoHandle;
  RectF texture;
};

// `box` is where the source goes, in the text's pixels from the pen.
void DrawTexels(const GlyphMapping& mapping, const Rect& box, LineVector pen, const Texels& texels) {
  if (!mapping.IsUpright()) {
    const Quad to = mapping.MapToQuad(Grown(box, texels.border), pen);
    const RectF& from = texels.texture;
    const std::array<QuadVertex, 4> vertices{{{to.topLeft.x, to.topLeft.y, from.left, from.top},
                                              {to.topRight.x, to.topRight.y, from.right, from.top},
                                              {to.bottomLeft.x, to.bottomLeft.y, from.left, from.bottom},
                                              {to.bottomRight.x, to.bottomRight.y, from.right, from.bottom}}};
    DrawGraphQuadBatch(vertices, texels.quadGraph, true);
  } else if (mapping.IsScaled()) {
    DrawGraphSourceRectStretchedF(mapping.MapToRect(Grown(box, texels.border), pen),
                                  Grown(texels.source, texels.border), texels.graph, true);
  } else {
    DrawGraphSourceRect(Truncate(mapping.Map(box.Origin(), pen)), texels.source, texels.graph, true);
  }
}

// The rotated layout reaches the edges through the body's texture.
void DrawCell(const GlyphMapping& mapping, const TextureCells& cells, Layer layer, const Glyph& glyph, LineVector pen) {
  constexpr int kBorder = TextureCells::kBorder;
  const Point border{mapping.CutsBorderAlongTheLine() ? 0 : kBorder, kBorder};
  const Rect source = cells.Source(glyph);
  DrawTexels(mapping, GlyphBox(glyph), pen,
             {cells.Graph(layer), source, border, cells.Graph(Layer::kBody),
              cells.TextureCoordinates(Grown(source, border), layer)});
}

// The glyphs of a memory cache go through the text sheet as one block, a piece at a time. Their colours are in the
// pixels. False when there is no sheet.
bool DrawMemoryCells(const GlyphMapping& mapping, const TextLayout& layout, const TextColors& colors) {
  const Rect ink = MemoryTextInkBox(layout);
  if (ink.Empty()) return true;
  // With the sheet's clear border, which filtering draws in, and across which it reads between pieces.
  const Rect block = Grown(ink, TextSheet::kBorder);
  TextSheet* const sheet = TextSheet::Get();
  if (!sheet) return false;

  SetBright({255, 255, 255});
  const int room = sheet->Room();
  for (int top = block.top; top < block.bottom; top += room) {
    for (int left = block.left; left < block.right; left += room) {
      const Rect piece = Intersect({left, top, left + room, top + room}, block);
      const Rect source = sheet->Write(layout, colors, piece);
      DrawTexels(mapping, piece, {}, {sheet->Graph(), source, {}, sheet->Graph(), sheet->TextureCoordinates(source)});
    }
  }
  return true;
}

}  // namespace

bool DrawGraphGlyphs(const TextLayout& layout, const TextPlacement& placement, const TextColors& colors) {
  DrawState& state = GetDrawState();
  const ScopeExit restore(
      [&, bright = GetBrightnessColor(), graph = state.blendGraph, params = state.blendGraphParams] {
        state.drawingText = false;
        SetBright(bright);
        if (graph > 0) SelectBlendGraphWithParams(graph, params);
      });
  state.drawingText = true;
  if (state.blendGraph > 0) SelectBlendGraph(-1, 0, 0);

  const Typeface& face = layout.Font().Face();
  const TextureCells* const cells = layout.Font().Cache().Texture();
  const bool onDevice = state.backend != nullptr;
  const GlyphMapping mapping(placement, face.metrics, onDevice);
  const bool drawn = cells || !onDevice || DrawMemoryCells(mapping, layout, colors);
  SetBright(colors.text);
  layout.Walk(placement.Rates(), [&](const Glyph& glyph, LineVector pen) {
    if (glyph.IsImage()) return DrawImageGlyph(mapping, glyph, pen);
    if (!cells) return;
    if (HasEdge(face.style.type)) {
      SetBright(colors.edge);
      DrawCell(mapping, *cells, Layer::kEdge, glyph, pen);
      SetBright(colors.text);
    }
    DrawCell(mapping, *cells, Layer::kBody, glyph, pen);
  });
  return drawn;
}

}  // namespace varur
