/*
 * Fills, copies and reads pixels, choosing the route by where they live: directly in memory for
 * software graphs, through the back end for device surfaces, or by transferring an intermediate
 * image. In the helpers a null record stands for the screen. Device access first translates a
 * rectangle of the graph into one of a single texture. Reading hands out a view that must be
 * released before the next one is taken.
 */
#include "media/graphics/graph_pixels.h"

#include <algorithm>

#include "media/graphics/backend.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_snapshot.h"
#include "media/graphics/graph_build.h"
#include "media/graphics/reload_source.h"
#include "media/graphics/software_painter.h"
#include "media/graphics/system.h"
#include "media/image/image_operations.h"
#include "media/window/screen_mode.h"

namespace varur {
namespace {

Rgba Clamped(Rgba color) {
  // For example, 300 becomes 255 and -5 becomes 0.
  const auto clamp = [](int channel) { return std::clamp(channel, 0, 255); };
  return {clamp(color.red), clamp(color.green), clamp(color.blue), clamp(color.alpha)};
}

bool HasAreaInside(const Rect& rect, Size size) { return !rect.Empty() && Rect::At({}, size).Contains(rect); }

// Whether a rectangle of `size` at `to` lies inside `target`. Written so that no sum can overflow.
bool FitsAt(Point to, Size size, Size target) {
  // In a target 100 wide, a width of 40 fits at x = 60, as 40 <= 100 - 60, but not at 61. The sign
  // checks come first, so the subtraction cannot grow beyond the target's side.
  return to.x >= 0 && to.y >= 0 && size.width <= target.width - to.x && size.height <= target.height - to.y;
}

Size SurfaceSize(const GraphRecord* graph, int mipLevel) {
  // The screen has no mip levels, so the level is ignored for it.
  return graph ? ComputeMipLevelSize(graph->size, mipLevel) : GetScreenSizeOrDefault();
}

MemImg& SoftwareImage(GraphRecord* graph) { return graph ? graph->view : GetScreenImages().screen; }

struct DeviceRect {
  DeviceSurface surface;
  Rect rect;
};

// Nothing when the surface does not exist, or the rectangle spans textures.
std::optional<DeviceRect> LocateOnDevice(const GraphRecord* graph, GraphSurface source, const Rect& rect) {
  // A default surface stands for the screen, whose coordinates need no translation.
  if (!graph) return DeviceRect{{}, rect};
  if (!graph->image->HasSurface(source.surface, source.mipLevel)) return std::nullopt;
  for (const GraphDrawInfo& part : graph->parts) {
    const auto atLevel = [&](Point p) { return Point{p.x >> source.mipLevel, p.y >> source.mipLevel}; };
    const Rect area = Rect::At(atLevel(part.destination), ComputeMipLevelSize(part.size, source.mipLevel));
    // One part must hold the whole rectangle. One that straddles two parts matches neither and
    // ends in nothing.
    if (!area.Contains(rect)) continue;
    // At level 1, a part with destination (64, 0) and source (0, 0) starts at (32, 0), so a
    // rectangle at (40, 8) of the graph is found at (8, 8) in the texture.
    return DeviceRect{{graph, part.piece, source.surface, source.mipLevel},
                      Rect::At(rect.Origin() - area.Origin() + atLevel(part.source), rect.Extent())};
  }
  return std::nullopt;
}

// A device can clear only all of a target, so a part is drawn, with every setting that could tint or hide it put aside.
int FillByDrawing(int graph, const Rect& rect, Rgba color) {
  const DrawSettingsSnapshot settings = CaptureDrawSettings();
  const Rgba bright = GetBrightnessColor();
  const Rgba offset = GetDrawColorOffsetRGB();
  // Lasts until the function returns, so the mask stays out of the way during the fill.
  const MaskSuspension unmasked;

  SetBrightnessColor(255, 255, 255);
  SetDrawColorOffsetRGB(0, 0, 0);
  SetBlendModeAndParam(BlendMode::kReplace, color.alpha);
  // A failed switch of target skips the drawing but does not return, because the settings changed
  // above still have to be restored.
  const int result = SetDrawTargetScreen(graph) < 0
                         ? -1
                         : FillRectangleShape(rect, MakeScreenColorCode(color.red, color.green, color.blue));

  RestoreDrawSettings(settings);
  SetDrawColorOffsetRGB(offset.red, offset.green, offset.blue);
  SetBrightnessColor(bright.red, bright.green, bright.blue);
  return result;
}

int FillMemImg(MemImg& image, const Rect& rect, Rgba color) {
  // The colour is written as a raw code of the image's format, which a palette image's indices are
  // not.
  if (image.Layout().palette) return -1;
  image.FillRaw(rect, MakeFormatColorCode(image.Format(), color));
  return 0;
}

// As 0...255. A channel that the format lacks is full.
Rgba ReadDevicePixel(const BaseImage& pixel) {
  const ColorFormat& format = pixel.format;
  Rgba color = Clamped(ReadPixel(pixel, {}));
  // A float pixel with one channel and red 10 reads as (10, 255, 255); with two channels only blue
  // is filled in.
  if (format.isFloat && format.channelCount < 2) color.green = 255;
  if (format.isFloat && format.channelCount < 3) color.blue = 255;
  return color;
}

}  // namespace

int FillGraphRectByTransfer(int graph, const Rect& rect, Rgba color) {
  GraphRecord* const record = LookupGraphRecord(graph);
  if (!record || !record->Bounds().Contains(rect)) return -1;
  if (rect.Empty()) return 0;
  std::optional<BaseImage> image = AllocBaseImage(rect.Extent(), kFormatARGB32);
  if (!image) return -1;
  PaintBaseImage(*image, Clamped(color));
  if (TransferBaseImageToGraph(graph, {.image = &*image, .source = image->Bounds(), .to = rect.Origin()}) < 0) {
    return -1;
  }
  // Only a fill of the whole image replaces the reload source, so that a restore brings back the
  // fill and not the earlier picture. After a smaller fill that source still describes the rest.
  if (rect == record->Bounds() && record->CoversImage()) {
    record->imageOrigin = {};
    AdoptReloadSource(*record, SourceFromPixels({.useTransparentColor = false}, *image, nullptr, false));
  }
  return 0;
}

int FillGraphRect(int graph, const Rect& rect, Rgba color) {
  GraphRecord* const record = LookupGraphRecord(graph);
  if (!record || !record->Bounds().Contains(rect)) return -1;
  if (rect.Empty()) return 0;
  color = Clamped(color);

  if (!record->IsTexture()) return FillMemImg(record->view, rect, color);
  // A graph that shows only part of its image must not be cleared as a target, since that would
  // also wipe the pixels of graphs sharing the image.
  if (!record->image->desc.drawable || !record->CoversImage()) return FillGraphRectByTransfer(graph, rect, color);
  return rect == record->Bounds() ? GetDrawState().backend->FillGraph(*record, color)
                                  : FillByDrawing(graph, rect, color);
}

int FillGraphColor(int graph, Rgba color) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  return record ? FillGraphRect(graph, record->Bounds(), color) : -1;
}

int CopyGraphRectToGraph(GraphSurface source, const Rect& rect, Point to, int targetGraph) {
  GraphRecord* const target = LookupGraphRecord(targetGraph);
  GraphRecord* const from = LookupGraphRecord(source.graph);
  // Unlike in the fills, an empty rectangle is an error here.
  if (!target || !HasAreaInside(rect, SurfaceSize(from, source.mipLevel)) || !FitsAt(to, rect.Extent(), target->size)) {
    return -1;
  }
  // The target's kind decides the route. In software the source is read from memory as well, be it
  // a graph or the screen.
  if (!target->IsTexture()) return target->view.CopyConvert(SoftwareImage(from), rect, to) ? 0 : -1;

  if (target->image->desc.drawable) {
    // The device copies between surfaces without a detour through memory. It is given a position
    // in the image: a target at (32, 16) of its image turns `to` (4, 4) into (36, 20).
    const auto place = LocateOnDevice(from, source, rect);
    return place ? GetDrawState().backend->CopyRect(place->surface, place->rect, *target, to + target->usePosition)
                 : -1;
  }
  // The lock is held by this local until the transfer below has read the pixels.
  const auto pixels = LockGraphPixelsForRead(source, rect);
  if (!pixels) return -1;
  return TransferBaseImageToGraph(targetGraph,
                                  {.image = &pixels->Image(), .source = pixels->Image().Bounds(), .to = to});
}

LockedPixels::~LockedPixels() {
  // Moving clears the flag in the object moved from, so one lock is released once, by its last
  // holder.
  if (onDevice_) GetDrawState().backend->UnlockPixels();
}

std::optional<LockedPixels> LockGraphPixelsForRead(GraphSurface source, const Rect& rect) {
  GraphRecord* const graph = LookupGraphRecord(source.graph);
  if (!IsGraphicsStarted() || !HasAreaInside(rect, SurfaceSize(graph, source.mipLevel))) return std::nullopt;

  if (Backend* const backend = GetDrawState().backend) {
    const auto place = LocateOnDevice(graph, source, rect);
    std::optional<BaseImage> view = place ? backend->LockPixels(place->surface, place->rect) : std::nullopt;
    // No LockedPixels is made without a lock, so its destructor has nothing to release after a
    // failure.
    if (!view) return std::nullopt;
    return LockedPixels(std::move(*view), true);
  }
  MemImg& image = SoftwareImage(graph);
  // Borrowed, not copied: the view points into the image's own memory and is valid only as long as
  // that stays in place.
  BaseImage view = BorrowBaseImage({image.At(rect.left, rect.top), image.Pitch(), &image.Format()}, rect.Extent());
  if (image.Layout().palette) {
    const ColorFormat& entries = MemImgColorFormat({image.Layout().format});
    Palette palette;
    // The palette's entries are stored as codes of the layout's colour format, so each is split
    // into channels and repacked as a palette colour for the view.
    std::ranges::transform(image.Palette(), palette.begin(), [&](std::uint32_t entry) {
      const Rgba color = SplitFormatColorCode(entries, entry);
      return MakeColorU8(color.red, color.green, color.blue, 0);
    });
    view.format = PaletteFormat(palette, false);
  }
  return LockedPixels(std::move(view), false);
}

std::optional<LockedPixels> LockDrawTargetPixelsForRead(const Rect& rect) {
  // Reads the first draw target, even when several are set.
  return LockGraphPixelsForRead(GetDrawState().targets[0], rect);
}

int ReadDrawTargetRectToBaseImage(const Rect& rect, BaseImage& target, Point to) {
  const auto pixels = LockDrawTargetPixelsForRead(rect);
  if (!pixels || !FitsAt(to, rect.Extent(), target.Extent())) return -1;
  return CopyWholeBaseImage(pixels->Image(), target, to) ? 0 : -1;
}

std::optional<ColorCode> GetDrawTargetPixelColor(Point at) {
  // Checked here against the target's size, so a point outside gives nothing without a lock being
  // tried.
  if (!Rect::At({}, GetDrawState().targetSize).Contains(at)) return std::nullopt;
  const auto pixels = LockDrawTargetPixelsForRead(Rect::At(at, {1, 1}));
  if (!pixels) return std::nullopt;
  const BaseImage& pixel = pixels->Image();
  if (GetDrawState().backend) {
    // Device formats vary, so the pixel is read as channels and then packed as a screen colour
    // code.
    const Rgba color = ReadDevicePixel(pixel);
    return MakeScreenColorCode(color.red, color.green, color.blue);
  }
  // Starts at zero because a pixel may fill only part of it: on a little-endian machine the two
  // bytes of 0xF800 give 0x0000F800.
  ColorCode value = 0;
  std::copy_n(pixel.Pixels(), pixel.format.bytesPerPixel, reinterpret_cast<std::byte*>(&value));
  return value;
}

}  // namespace varur
