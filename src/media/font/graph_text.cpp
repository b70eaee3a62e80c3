#include "media/font/graph_text.h"

#include <array>
#include <numbers>

#include "media/base/scope_exit.h"
#include "media/graphics/graph_frame.h"

namespace varur {
namespace {

using Layer = TextureCells::Layer;

// A glyph's rectangle from the pen, in the font's pixels.
Rect GlyphBox(const Glyph& glyph) { return Rect::At(glyph.offset, glyph.size); }

// Off the pixel grid a cell is drawn with its border, so that its outermost pixels fade out as the others do.
Rect WithBorder(const Rect& rect) {
  constexpr int kBorder = TextureCells::kBorder;
  return {rect.left - kBorder, rect.top - kBorder, rect.right + kBorder, rect.bottom + kBorder};
}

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

void DrawCell(const GlyphMapping& mapping, const TextureCells& cells, Layer layer, const Glyph& glyph, LineVector pen) {
  const Rect source = cells.Source(glyph);
  if (!mapping.IsUpright()) {
    const Quad to = mapping.MapToQuad(WithBorder(GlyphBox(glyph)), pen);
    const RectF from = cells.TextureCoordinates(WithBorder(source), layer);
    const std::array<QuadVertex, 4> vertices{{{to.topLeft.x, to.topLeft.y, from.left, from.top},
                                              {to.topRight.x, to.topRight.y, from.right, from.top},
                                              {to.bottomLeft.x, to.bottomLeft.y, from.left, from.bottom},
                                              {to.bottomRight.x, to.bottomRight.y, from.right, from.bottom}}};
    DrawGraphQuadBatch(vertices, cells.Graph(Layer::kBody), true);
  } else if (mapping.IsScaled()) {
    DrawGraphSourceRectStretchedF(mapping.MapToRect(WithBorder(GlyphBox(glyph)), pen), WithBorder(source),
                                  cells.Graph(layer), true);
  } else {
    DrawGraphSourceRect(Truncate(mapping.Map(glyph.offset, pen)), source, cells.Graph(layer), true);
  }
}

}  // namespace

void DrawGraphGlyphs(const TextLayout& layout, const TextPlacement& placement, const TextColors& colors) {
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
  const GlyphMapping mapping(placement, face.metrics, cells != nullptr);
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
}

}  // namespace varur
