/*
 * Copies a rectangle of a graph or of the draw target into a 32-bit image, and puts a finished
 * image into a graph or on the back screen. Reading goes through pixel locks, one for each texture
 * the rectangle touches. Writing to the back screen is a draw under a temporarily changed blend
 * mode; writing to a graph is a transfer.
 */
#include "media/graphics/filters/work_images.h"

#include "media/graphics/draw_state.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_pixels.h"
#include "media/graphics/graph_transfer.h"
#include "media/image/image_operations.h"

namespace varur::filter {
namespace {

bool CopyOut(const std::optional<LockedPixels>& pixels, BaseImage& image, Point to) {
  return pixels && CopyWholeBaseImage(pixels->Image(), image, to);
}

// A lock cannot span textures.
bool CopyOutOfGraph(const GraphRecord& graph, const Rect& rect, BaseImage& image) {
  if (!graph.IsTexture()) return CopyOut(LockGraphPixelsForRead({graph.Handle()}, rect), image, {});
  for (const GraphDrawInfo& part : graph.parts) {
    // For a part spanning x 256 to 512 and a rectangle from 200 to 300, the share is 256 to 300
    // and lands at x = 56 of the image.
    const Rect share = Intersect(rect, Rect::At(part.destination, part.size));
    if (share.Empty()) continue;
    if (!CopyOut(LockGraphPixelsForRead({graph.Handle()}, share), image, share.Origin() - rect.Origin())) return false;
  }
  return true;
}

int DrawReplacing(Point at, BaseImage& image) {
  // The software renderer lacks that mode, but an image without alpha replaces what is there just as well.
  const bool software = !GetDrawState().backend;
  if (software) image.format = kFormatXRGB32;
  // The caller's blend mode is put back whether or not the draw succeeds, which is why the result
  // is held until afterwards.
  const Blend previous = GetBlendModeAndParam();
  SetBlendModeAndParam(software ? BlendMode::kNone : BlendMode::kReplace, 255);
  const int result = DrawBaseImageViaTempGraph(at, image);
  SetBlendModeAndParam(previous.mode, previous.param);
  return result;
}

}  // namespace

std::optional<BaseImage> ReadGraphRectToBaseImage(int graph, std::optional<Rect> rect) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (record && !rect) rect = record->Bounds();
  // A graph's rectangle must lie inside it. Without a record only kBackScreen passes, and it has
  // no default rectangle.
  if (record ? !record->Bounds().Contains(*rect) : graph != kBackScreen || !rect) return std::nullopt;

  std::optional<BaseImage> image = AllocBaseImage(rect->Extent(), kFormatARGB32);
  if (!image) return std::nullopt;
  const bool read =
      record ? CopyOutOfGraph(*record, *rect, *image) : CopyOut(LockDrawTargetPixelsForRead(*rect), *image, {});
  // A copy that failed midway leaves the image partly filled, so it is dropped.
  return read ? std::move(image) : std::nullopt;
}

int StoreFilterResult(const GraphFilterInfo& info, BaseImage result) {
  if (result.Bounds().Empty()) return 0;
  if (info.destination == kBackScreen) return DrawReplacing(info.to, result);
  return TransferBaseImageToGraph(info.destination, {.image = &result, .source = result.Bounds(), .to = info.to});
}

}  // namespace varur::filter
