/*
 * Draws one picture for the current frame. DrawPicture gets the placement, opacity and tint, gives
 * up early if nothing would be seen, then sets blend and brightness and calls DrawOnce, which
 * picks the way to draw for a text, a shape, a frame or an image. A picture brighter than its own
 * colours is drawn a second time to add the light. Blend, brightness and interpolation are
 * settings of the whole renderer, so they are set before drawing and put back after it.
 */
#include <algorithm>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/graph.h"
#include "runtime/presentation/pictures/picture.h"
#include "runtime/presentation/pictures/picture_placement.h"
#include "runtime/presentation/screen/screen_color.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"

namespace kest {
namespace {

using varur::BlendMode;
using varur::Rect;

constexpr int kFirstVersionWithTonedPictures = 306;
constexpr Rect kSoftwareBounds{-20'000, -16'000, 20'000, 16'000};
constexpr int kMarginAboveScreen = 10;
constexpr Rgb kWhite{255, 255, 255};
constexpr std::array kChannels = {&Rgb::red, &Rgb::green, &Rgb::blue};

// kKeep and any number without a case of its own draw as plain alpha.
BlendMode ModeOf(PictureBlend blend) {
  switch (blend) {
    case PictureBlend::kAdd: return BlendMode::kAdd;
    case PictureBlend::kSubtract: return BlendMode::kSubtract;
    case PictureBlend::kMultiply: return BlendMode::kMultiplyAlpha;
    case PictureBlend::kInvert: return BlendMode::kInvertSource;
    default: return BlendMode::kAlpha;
  }
}

// Nothing when the picture is not to be seen. An erase fades from the target opacity.
std::optional<int> Opacity(const Picture& picture) {
  const PictureMotion& motion = picture.motion;
  const double extra = picture.effects.ExtraOpacity();
  // The extra is added to the sum, not blended in: opacity 200 with an extra of -200 is not drawn
  // at all.
  if (motion.opacity.At(motion.time) + extra <= 0) return std::nullopt;
  const double target = motion.opacity.target + extra;
  // Interpolate takes the end first and the beginning second. An erase runs from the target to 0,
  // anything else from the start to the target.
  return ToInt(picture.erasing ? Interpolate(0.0, target, motion.time)
                               : Interpolate(target, motion.opacity.start + extra, motion.time));
}

// Brightness can only darken, so what lies above the image's own colour is added in a second pass.
struct Tint {
  Rgb brightness;
  Rgb added;
  bool needsSecondPass = false;
};

Tint TintOf(const PictureContext& context, const Picture& picture) {
  // The screen's tone reaches only pictures with negative numbers, and only in data of this
  // version or later.
  const bool toned = picture.number < 0 && context.DataVersion() >= kFirstVersionWithTonedPictures;
  const Rgb tone = toned ? ToneBrightness(context.screen.tone) : kWhite;
  const Tween<Rgb>& color = picture.motion.color;
  const Rgb own = color.At(picture.motion.time);
  const Rgb effects = picture.effects.ColorOffset();

  Tint tint;
  for (const auto channel : kChannels) {
    const double effect = effects.*channel;
    const int offset = ToInt(own.*channel + effect);
    // With a tone of 255, an offset of -55 gives brightness 200 and nothing added, and one of +100
    // gives brightness 255 and 100 added. A tone of 128 turns that 200 into 100.
    tint.brightness.*channel = std::clamp(255 + offset, 0, 255) * tone.*channel / 255;
    tint.added.*channel = std::max(offset, 0);
    // Judged by the brighter end of the colour change, not by the colour now. The second pass so
    // stays on through the whole change, even in frames where it adds 0.
    tint.needsSecondPass |= std::max(color.target.*channel, color.start.*channel) + effect > 0;
  }
  return tint;
}

bool IsOffScreen(const Rect& corners) {
  // A mirrored picture can have its edges swapped, and the comparisons need them in order. The
  // screen size is divided by the draw scale because the rectangle is not scaled yet.
  const Rect r = varur::Ordered(corners);
  return r.left > ScreenWidth() / DrawScale() || r.top > ScreenHeight() / DrawScale() || r.right < 0 ||
         r.bottom < -kMarginAboveScreen;
}

Point Drawn(Point p) { return {p.x * DrawScale(), p.y * DrawScale()}; }
Rect Drawn(const Rect& r) {
  const int scale = DrawScale();
  return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

// The factor along each axis, before the draw scale.
PointD Scale(const Picture& picture, const PicturePlacement& placement) {
  // Both are percentages: zoom 200 with a point percent of 50 gives 200 * 0.01 * 50 / 100 = 1.
  return placement.zoom.At(picture.motion.time) * 0.01 * placement.pointPercent / 100;
}

void DrawRotated(const Picture& picture, const PicturePlacement& placement, int graph) {
  const PointD size = picture.size.target;
  // Includes the draw scale, so that the shift for the two centred anchors is in the same drawn
  // pixels as the pivot it is added to.
  const PointD scale = Scale(picture, placement) * DrawScale();
  Point center = Drawn(placement.pivot);
  if (picture.anchor == Anchor::kTopCenter || picture.anchor == Anchor::kBottomCenter) {
    center = center + ToInt(size * scale * PointD{-0.5, 0.5});
  }
  varur::DrawGraphRotatedAxisScaledFast(center, ToInt(size / 2), static_cast<float>(scale.x),
                                        static_cast<float>(scale.y), static_cast<float>(placement.radians), graph,
                                        true);
}

void DrawRotatedWithOneZoom(const Picture& picture, const PicturePlacement& placement, int graph) {
  // This way of drawing has one factor for both axes. The width's zoom counts unless it is exactly
  // 100, then the height's: 80 x 50 turns at 80, 100 x 50 at 50. The choice is made separately at
  // each end of the move, before interpolating.
  const auto oneZoom = [&](PointD zoom) { return (zoom.x == 100 ? zoom.y : zoom.x) * placement.pointPercent / 100; };
  const double zoom = Interpolate(oneZoom(placement.zoom.target), oneZoom(placement.zoom.start), picture.motion.time);
  varur::DrawGraphRotatedF(varur::ToFloat(Drawn(placement.pivot)), zoom * 0.01 * DrawScale(), placement.radians, graph,
                           true);
}

void DrawPart(const PictureContext& context, const Picture& picture, const PicturePlacement& placement, int graph) {
  // Declared outside the block because the derived graph has to live until the drawing below is
  // done. It is released on return.
  varur::OwnedHandle cutOut;
  if (picture.cut) {
    cutOut = varur::OwnedHandle(varur::DeriveGraphFromRect(Rect::At(picture.cut->origin, picture.cut->size), graph));
    graph = cutOut.Get();
  }
  // Tested first, so the corners win over a rotation.
  if (picture.fourCorner) {
    const auto corner = [&](int index) { return varur::ToFloat(Drawn(placement.corners[index])); };
    // Corners are stored row by row, but the quad is drawn around its edge: top-left, top-right,
    // bottom-right, bottom-left, hence 0, 1, 3, 2.
    varur::DrawGraphQuadF({corner(0), corner(1), corner(3), corner(2)}, graph, true);
  } else if (!placement.rotated) {
    varur::DrawGraphStretched(Drawn(placement.rect), graph, true);
  } else if (context.DataVersion() >= kFirstVersionWithFullRotation) {
    // Older data keeps the single zoom for rotated pictures, so that its games look as they did.
    DrawRotated(picture, placement, graph);
  } else {
    DrawRotatedWithOneZoom(picture, placement, graph);
  }
}

void DrawString(const PictureContext& context, Picture& picture, const PicturePlacement& placement) {
  const PointD scale = Scale(picture, placement);
  // Origin and scale are passed without the draw scale, unlike those of images.
  picture.text->origin = {static_cast<float>(placement.textOrigin.x), static_cast<float>(placement.textOrigin.y)};
  picture.text->Render(context, {placement.radians, scale.x, scale.y});
}

// `graphic` is null for a text or a shape.
void DrawOnce(const PictureContext& context, Picture& picture, const PicturePlacement& placement,
              const DividedGraphic* graphic) {
  if (picture.IsText()) {
    DrawString(context, picture, placement);
  } else if (!graphic) {
    picture.figure.Draw(Drawn(placement.rect));
  } else if (picture.isFigure) {
    DrawFramePicture(*graphic, placement.rect, {picture.image->partSize, picture.tiledFrame, placement.radians});
  } else {
    // Patterns count from 1 and cells from 0. Pattern 12 of a 10-cell image shows the last cell,
    // index 9; patterns below 1 were turned away by IsImageUnseen.
    const int pattern = std::min(picture.effects.ShownPattern(picture.pattern), graphic->CellCount());
    DrawPart(context, picture, placement, graphic->Cell(pattern - 1));
  }
}

bool IsImageUnseen(const Picture& picture, const PicturePlacement& placement) {
  if (!picture.image || picture.effects.ShownPattern(picture.pattern) < 1) return true;
  // A rotated or four-corner picture is not drawn from `rect`, so testing that could hide one that
  // is partly on the screen.
  return !placement.rotated && !picture.fourCorner && IsOffScreen(placement.rect);
}

void SetBlendAndBrightness(BlendMode mode, int opacity, Rgb brightness) {
  varur::SetBlendModeAndParam(mode, opacity);
  varur::SetBrightnessColor(brightness.red, brightness.green, brightness.blue);
}

}  // namespace

void DrawPicture(const PictureContext& context, Picture& picture) {
  auto placement = PlacePicture(context, picture);
  const auto opacity = Opacity(picture);
  if (!placement || !opacity) return;
  if (PlayerSettings().softModeFlag != 0) {
    Rect& r = placement->rect;
    // Changes the placement itself, so both the off-screen test and the drawing use the clamped
    // edges.
    r = varur::ClampEdges(r.left, r.top, r.right, r.bottom, kSoftwareBounds);
  }
  if (picture.IsImage() && IsImageUnseen(picture, *placement)) return;

  const DividedGraphic* graphic = picture.image ? &picture.filters.Apply(*picture.image) : nullptr;
  const Tint tint = TintOf(context, picture);
  // Recorded only for a picture that gets this far; one that is hidden or off the screen keeps its
  // last value.
  picture.lastOpacity = *opacity;
  // A saved mode of -1 draws without the mask, as 0 does; any mode but these three leaves the mask as it is.
  context.masks.SelectMasking(picture.maskMode == -1 ? 0 : picture.maskMode);
  if (picture.nearestSampling) varur::SetDrawInterpolationMode(varur::Interpolation::kNearest);

  SetBlendAndBrightness(ModeOf(picture.blend), *opacity, tint.brightness);
  DrawOnce(context, picture, *placement, graphic);
  if (tint.needsSecondPass) {
    // Adds whatever the picture's own blend is, at the same opacity, so the extra light fades
    // along with the picture.
    SetBlendAndBrightness(BlendMode::kAdd, *opacity, tint.added);
    DrawOnce(context, picture, *placement, graphic);
  }

  // Without this, whatever is drawn next would inherit the picture's blend, opacity and tint.
  SetBlendAndBrightness(BlendMode::kNone, 255, kWhite);
  if (picture.nearestSampling) {
    varur::SetDrawInterpolationMode(static_cast<varur::Interpolation>(RuntimeInterpolationMode()));
  }
}

}  // namespace kest
