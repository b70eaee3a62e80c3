/*
 * Copies images from memory into graphs, whether these are textures or memory images. The other
 * transfer calls build an ImageTransfer and end in TransferBaseImageToGraph, which checks it,
 * clips it, decodes blocks the target cannot take, and passes it to the back end or to the memory
 * image. SplitTransferAcrossPieces then lets a back end turn such a transfer into one upload for
 * each texture region touched.
 */
#include "media/graphics/graph_transfer.h"

#include <algorithm>
#include <optional>

#include "media/base/log.h"
#include "media/graphics/backend.h"
#include "media/graphics/graph_build.h"
#include "media/graphics/reload_source.h"
#include "media/graphics/texture_layout.h"
#include "media/image/block_compression.h"

namespace varur {
namespace {

// Points `image` at a decompressed copy in `storage` if the graph cannot take its blocks.
bool ExpandIfNeeded(const GraphRecord& graph, const BaseImage*& image, std::optional<BaseImage>& storage) {
  // A null image, as when there is no alpha image, needs nothing and counts as success.
  if (!image || !image->format.IsBlockCompressed()) return true;
  // Only textures can take blocks as they are; for a memory image the blocks are decoded in every
  // case.
  if (graph.IsTexture() && GetDrawState().backend->AcceptsCompressed(*graph.image, image->format.blockCode))
    return true;
  storage = DecodeBlockImage(*image);
  if (storage) image = &*storage;
  return storage.has_value();
}

// Keeps what lies in both the source image and `target`, and moves the destination along.
void ClipTransfer(ImageTransfer& transfer, Size target) {
  // `shift` leads from target to image coordinates, so the target can be clipped as a rectangle in
  // the image. With source x from 10 to 74, `to` at -4, an image 64 wide and a target 32 wide, the
  // shift is 14; the source becomes 14 to 46 and `to` becomes 0.
  const Point shift = transfer.source.Origin() - transfer.to;
  transfer.source = Intersect(Intersect(transfer.source, transfer.image->Bounds()), Rect::At(shift, target));
  transfer.to = transfer.source.Origin() - shift;
}

// A palette image marks transparency by index, so the transparent colour is looked up among its
// entries. Both sides are masked to the colour bits, so alpha does not matter. The first match
// wins, and without one the index is 0.
void FindTransparentIndex(GraphOriginalImage& image) {
  const ColorFormat& format = MemImgColorFormat({image.pixels.Layout().format});
  const std::uint32_t key = MakeFormatColorCode(format, RgbaFromArgb(image.transparentColor)) & format.ColorMask();
  const auto palette = image.pixels.Palette();
  const auto found = std::ranges::find(palette, key, [&](std::uint32_t entry) { return entry & format.ColorMask(); });
  image.pixels.SetTransparentColor(found == palette.end() ? 0 : static_cast<std::uint32_t>(found - palette.begin()));
}

int TransferToMemImg(GraphRecord& graph, const ImageTransfer& transfer) {
  // `view` covers the graph's own part, `pixels` the whole image that it shares. The same choice
  // decides the size used for clipping in TransferBaseImageToGraph.
  MemImg& target = transfer.wholeImage ? graph.image->pixels : graph.view;
  if (!target.FromBaseImage(*transfer.image, transfer.alpha, transfer.source, transfer.to,
                            transfer.useTransparentColor)) {
    return -1;
  }
  // This follows the copy so that the search uses the palette the target has by then.
  if (target.Layout().palette && transfer.image->format.IsPalette()) FindTransparentIndex(*graph.image);
  return 0;
}

}  // namespace

int TransferBaseImageToGraph(int handle, ImageTransfer transfer) {
  GraphRecord* const graph = LookupGraphRecord(handle);
  if (!graph || graph->image->desc.cubeMap != (transfer.image->cubeFaceCount != 0)) return -1;
  // One source rectangle serves both images, so their sizes must agree.
  if (transfer.alpha && transfer.alpha->Extent() != transfer.image->Extent()) return -1;
  if (transfer.source.Empty()) return 0;
  // Clipping comes before decoding, so a transfer that misses the target costs no decompression.
  ClipTransfer(transfer, transfer.wholeImage ? graph->image->size : graph->size);
  if (transfer.source.Empty()) return -1;

  // After expansion the transfer points into these two, so they must live until the transfer below
  // has returned.
  std::optional<BaseImage> expanded;
  std::optional<BaseImage> expandedAlpha;
  if (!ExpandIfNeeded(*graph, transfer.image, expanded) || !ExpandIfNeeded(*graph, transfer.alpha, expandedAlpha)) {
    return AddLogTextFail(u"標準イメージ用のメモリ確保に失敗しました\n");
  }
  return graph->IsTexture() ? GetDrawState().backend->TransferImage(*graph, transfer)
                            : TransferToMemImg(*graph, transfer);
}

int TransferBaseImageRectToGraph(int graph, const BaseImage& image, const BaseImage* alpha, const Rect& source,
                                 Point to, bool useTransparentColor) {
  GraphRecord* const record = LookupGraphRecord(graph);
  if (!record) return -1;
  // The image point that falls on the graph's top-left corner: a source at (32, 16) sent to (4, 0)
  // gives (28, 16). It is taken from the unclipped rectangle and is noted even if the transfer
  // then fails.
  record->imageOrigin = source.Origin() - to;
  return TransferBaseImageToGraph(graph,
                                  {&image, alpha, source, to, record->image->desc.blendImage, useTransparentColor});
}

int TransferBaseImageToGraphAt(int graph, const BaseImage& image, const BaseImage* alpha, Point origin,
                               bool useTransparentColor) {
  // At least one pixel wide and high, so that an origin beyond the image is an error and not an
  // empty success. With a width of 64 and an origin at x = 80 the rectangle spans 80 to 81,
  // clipping empties it, and the result is -1.
  const Rect rest{origin.x, origin.y, std::max(image.width, origin.x + 1), std::max(image.height, origin.y + 1)};
  return TransferBaseImageRectToGraph(graph, image, alpha, rest, {}, useTransparentColor);
}

// Leaves imageOrigin alone, since the position belongs to the shared image and not to this graph.
int TransferWholeImage(const GraphRecord& graph, const BaseImage& image, const BaseImage* alpha,
                       bool useTransparentColor) {
  return TransferBaseImageToGraph(graph.Handle(), {.image = &image,
                                                   .alpha = alpha,
                                                   .source = image.Bounds(),
                                                   .redAsAlpha = graph.image->desc.blendImage,
                                                   .useTransparentColor = useTransparentColor,
                                                   .wholeImage = true});
}

int TransferImageRectToGraph(int graph, const BaseImage& image, const BaseImage* alpha, const Rect& source, Point to) {
  return TransferBaseImageRectToGraph(graph, image, alpha, source, to, InitLoadGraphSettings().useTransparentColor);
}

int TransferImageToGraph(int graph, const BaseImage& image, const BaseImage* alpha, Point origin) {
  const LoadGraphSettings settings = InitLoadGraphSettings();
  if (TransferBaseImageToGraphAt(graph, image, alpha, origin, settings.useTransparentColor) < 0) return -1;
  // The record must exist, as the transfer has just succeeded on it. After a failed transfer the
  // graph keeps its earlier reload source.
  AdoptReloadSource(*LookupGraphRecord(graph), SourceFromPixels(settings, image, alpha, false));
  return 0;
}

// The uploads point at the pieces of the shared image, so they are valid only while those stay in
// place.
std::vector<PieceUpload> SplitTransferAcrossPieces(const GraphRecord& graph, const ImageTransfer& transfer) {
  std::vector<PieceUpload> uploads;
  // `area` is in the transfer's target coordinates, and starts at `texel` of the piece's texture.
  const auto addShare = [&](TexturePiece& piece, const Rect& area, Point texel) {
    // For example, 100 pixels from source x = 0 sent to x = 200 meet an area that starts at 256 in
    // the share 256 to 300. With texel 0 that is 0 to 44 in the texture and 56 to 100 in the
    // source.
    const Rect share = Intersect(Rect::At(transfer.to, transfer.source.Extent()), area);
    if (share.Empty()) return;
    const Rect texture = Rect::At(share.Origin() - area.Origin() + texel, share.Extent());
    const Rect source = Rect::At(share.Origin() - transfer.to + transfer.source.Origin(), share.Extent());
    const bool blocks = transfer.image->format.IsBlockCompressed();
    uploads.push_back({&piece, blocks ? RoundUpToBlocks(texture) : texture, blocks ? RoundUpToBlocks(source) : source});
  };
  if (transfer.wholeImage) {
    // Whole transfers use the pieces' places in the shared image; others use the graph's parts,
    // whose destinations are in graph coordinates and may start inside a texture.
    for (TexturePiece& piece : graph.image->pieces) addShare(piece, piece.area, {});
  } else {
    for (const GraphDrawInfo& part : graph.parts)
      addShare(*part.piece, Rect::At(part.destination, part.size), part.source);
  }
  return uploads;
}

}  // namespace varur
