/*
 * Cuts a transfer into shares, one texture to a share, and sends each face by face. FaceUpload
 * chooses the way: blocks unchanged, one level with a repeated edge, levels that the image
 * carries, or levels made by halving. Conversion reuses one buffer, and only the write to the
 * texture is handed to the main thread. A share that a texture cannot take is logged and skipped,
 * while a failed conversion or write ends the transfer and leaves what was sent before in place.
 */
#include "media/graphics/texture_upload.h"

#include <algorithm>
#include <bit>

#include "media/base/async_load.h"
#include "media/graphics/device_log.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/texture_layout.h"

namespace varur {

Rect AreaWithBorder(const Rect& area, Size used, Size texture, bool column) {
  Rect bordered = area;
  // With `column`, an image of 100 by 50 in a texture of 128 by 64 is written up to 101 by 51; one
  // that fills the texture has no room for a border.
  bordered.right += column && area.right == used.width && used.width < texture.width;
  bordered.bottom += area.bottom == used.height && used.height < texture.height;
  return bordered;
}

namespace {

// Repeats the last column and row of `filled` until the pixels cover `wanted`.
void ExtendEdges(const TargetPixels& pixels, Size filled, Size wanted) {
  const int pixelSize = pixels.format->bytesPerPixel;
  for (int y = 0; y < filled.height; ++y) {
    for (int x = filled.width; x < wanted.width; ++x) std::copy_n(pixels.At({x - 1, y}), pixelSize, pixels.At({x, y}));
  }
  // Comes after the columns, so that each copied row already has its right end and the corner gets
  // filled too. At least one row and column must be there to repeat.
  for (int y = filled.height; y < wanted.height; ++y) {
    std::copy_n(pixels.At({0, y - 1}), wanted.width * pixelSize, pixels.At({0, y}));
  }
}

// At least one texel, where the level has it.
Rect AtMipLevel(const Rect& area, Size texture, int level) {
  // An area from 0 to 3 would shrink to nothing at level 2, so it is widened to one texel. In a
  // texture 5 wide, an area from 4 on starts past the single texel of level 2; the result is then
  // empty, and Send skips it.
  const Point origin{area.left >> level, area.top >> level};
  const Rect scaled{origin.x, origin.y, std::max(area.right >> level, origin.x + 1),
                    std::max(area.bottom >> level, origin.y + 1)};
  return Intersect(scaled, Rect::At({}, ComputeMipLevelSize(texture, level)));
}

// One face of one texture.
class FaceUpload {
 public:
  FaceUpload(const GraphOriginalImage& original, const ImageTransfer& transfer, const ConvertOptions& options,
             const PieceUpload& share, int face, int levels, Buffer& buffer, const char16_t* noMemory)
      : buffer_(buffer),
        noMemory_(noMemory),
        image_(*transfer.image),
        share_(share),
        texture_(static_cast<DeviceTexture&>(*share.piece->texture)),
        size_(share.piece->textureSize),
        levels_(levels),
        format_(texture_.PixelFormat()),
        options_(options),
        face_(face),
        byImage_(transfer.wholeImage),
        onlyPiece_(original.pieces.size() == 1 && original.SurfaceCount() == 1) {
    // An alpha image with fewer faces lends its last one to the remaining faces.
    if (transfer.alpha) options_.alphaImage = transfer.alpha->AsSource(std::min(face, transfer.alpha->FaceCount() - 1));
  }

  enum class Result { kSent, kRefused, kFailed };

  // Blocks go only whole into a texture of blocks, and nothing else goes into one. That is told, and the rest of the
  // transfer goes on.
  Result Run() {
    const bool blocks = image_.format.IsBlockCompressed();
    if (blocks && FillsEveryLevel()) return Outcome(SendBlocks());
    if (blocks || !format_) {
      AddLogTextU16(u"DXTフォーマットのテクスチャに標準形式のイメージを転送することはできません\n");
      return Result::kRefused;
    }
    // From here on `format_` is not null, which Converted counts on.
    if (levels_ == 1) return Outcome(SendWithBorder());
    // A separate alpha image rules out the carried levels, because these are converted with empty
    // options and would lose it.
    return Outcome(FillsEveryLevel() && !options_.alphaImage ? SendCarriedLevels() : SendHalvedLevels());
  }

 private:
  static Result Outcome(bool sent) { return sent ? Result::kSent : Result::kFailed; }

  bool FillsEveryLevel() const {
    if (share_.texture != Rect::At({}, size_)) return false;
    const Rect whole = image_.format.IsBlockCompressed() ? RoundUpToBlocks(image_.Bounds()) : image_.Bounds();
    // One level may be filled from a part of the image, but carried levels show the image as a
    // whole, so there the source has to be all of it.
    return levels_ == 1 ? whole.Contains(share_.source) : share_.source == whole && image_.LevelCount() >= levels_;
  }

  bool SendBlocks() {
    // At 4 bits per pixel a block takes 8 bytes. The pitch covers a row of blocks, so a source
    // with left 8 and top 4 starts one pitch and two blocks in.
    const int blockBytes = kBlockSide * kBlockSide * image_.format.bitsPerPixel / 8;
    for (int level = 0; level < levels_; ++level) {
      const ImageLevel stored = GetBaseImageLevel(image_, face_, level);
      const Rect from = level == 0 ? share_.source : RoundUpToBlocks(Rect::At({}, stored.size));
      const auto blocks =
          stored.bytes.subspan(from.top / kBlockSide * stored.pitch + from.left / kBlockSide * blockBytes);
      if (!Send(level, Rect::At({}, from.Extent()), blocks.data(), stored.pitch)) return false;
    }
    return true;
  }

  bool SendWithBorder() {
    const Rect area = texture_.RepeatsEdges() ? AreaWithBorder(share_.texture, share_.piece->area.Extent(), size_,
                                                               texture_.RepeatsEdgeColumn())
                                              : share_.texture;
    const auto pixels = Converted(image_.AsSource(face_), share_.source, area.Extent(), options_);
    return pixels && Send(0, area, pixels->pixels, pixels->pitch);
  }

  // Levels that the image carries go in as they are: only their format may change, neither the transparent colour nor
  // the red for alpha is applied to them.
  bool SendCarriedLevels() {
    for (int level = 0; level < levels_; ++level) {
      const ImageLevel stored = GetBaseImageLevel(image_, face_, level);
      const Rect area = Rect::At({}, stored.size);
      const auto pixels = Converted({stored.bytes.data(), stored.pitch, &image_.format}, area, stored.size, {});
      if (!pixels || !Send(level, area, pixels->pixels, pixels->pitch)) return false;
    }
    return true;
  }

  // Each level is made from the one before, in the other half of the buffer.
  bool SendHalvedLevels() {
    // Powers of two halve evenly until a side is 1: a share of 100 by 60 becomes 128 by 64, then
    // 64 by 32. The padding repeats the edge, so halving blends in no leftover pixels.
    const auto powerOfTwo = [](int side) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(side))); };
    const Size padded{powerOfTwo(share_.texture.Width()), powerOfTwo(share_.texture.Height())};
    auto pixels = Converted(image_.AsSource(face_), share_.source, padded, options_, 2);
    if (!pixels) return false;
    TargetPixels spare{pixels->At({0, padded.height}), pixels->pitch, format_};

    for (int level = 0; level < levels_; ++level) {
      if (level > 0) {
        const Rect previous = Rect::At({}, ComputeMipLevelSize(padded, level - 1));
        if (!DownsampleHalfBlt(spare, {}, {pixels->pixels, pixels->pitch, format_}, previous)) return false;
        // After the swap `pixels` is the newest level and `spare` the one it came from, to be
        // overwritten next.
        std::swap(*pixels, spare);
      }
      if (!Send(level, AtMipLevel(share_.texture, size_, level), pixels->pixels, pixels->pitch)) return false;
    }
    return true;
  }

  // `from` in the texture's format and extended to `size`, in a buffer with room for that `copies` times.
  std::optional<TargetPixels> Converted(const SourcePixels& source, const Rect& from, Size size,
                                        const ConvertOptions& options, int copies = 1) {
    const int pitch = size.width * format_->bytesPerPixel;
    // In 64 bits, since the product can be too large for an int. The range test matters where
    // std::size_t is narrower, and must come before the cast.
    const std::int64_t needed = std::int64_t{pitch} * size.height * copies;
    if (std::cmp_less(buffer_.size(), needed) &&
        (!std::in_range<std::size_t>(needed) || !buffer_.Allocate(static_cast<std::size_t>(needed)))) {
      Fail(noMemory_);
      return std::nullopt;
    }
    const TargetPixels pixels{buffer_.data(), pitch, format_};
    if (!PixelFormatConvertBlt(pixels, {}, source, from, options)) return std::nullopt;
    ExtendEdges(pixels, from.Extent(), size);
    return pixels;
  }

  bool Send(int level, const Rect& area, const std::byte* pixels, int pitch) const {
    // An empty area counts as sent. Queued drawing may still use the old texels, so it is flushed
    // in the same call on the main thread, just before the write.
    return area.Empty() || RunOnMainThread([&] {
             FlushDrawBatch();
             return texture_.Write({face_, level, area, pixels, pitch, byImage_, onlyPiece_});
           });
  }

  Buffer& buffer_;
  const char16_t* noMemory_;
  const BaseImage& image_;
  const PieceUpload& share_;
  DeviceTexture& texture_;
  Size size_;
  int levels_;
  const ColorFormat* format_;  // null for a texture of blocks
  ConvertOptions options_;
  int face_;
  bool byImage_;
  bool onlyPiece_;
};

}  // namespace

bool UploadImageToGraph(const GraphRecord& graph, const ImageTransfer& transfer, Buffer& mainThreadBuffer,
                        const UploadFailures& failures) {
  Buffer ownBuffer;
  const bool loading = IsOnLoadThread();
  // A loading thread runs beside the main one, and no lock is taken here, so it gets a buffer of
  // its own, which serves all pieces and faces of this call.
  Buffer& buffer = loading ? ownBuffer : mainThreadBuffer;
  const int levels = graph.image->desc.mipLevelCount;
  const char16_t* const noMemory = !loading      ? failures.mainThread
                                   : levels == 1 ? failures.ownOneLevel
                                                 : failures.ownLevels;
  ConvertOptions options{.redAsAlpha = transfer.redAsAlpha};
  if (transfer.useTransparentColor) options.transparentColor = ColorU8::FromArgb(graph.image->transparentColor);

  for (const PieceUpload& share : SplitTransferAcrossPieces(graph, transfer)) {
    // Tested before FaceUpload, whose constructor dereferences the texture.
    if (!share.piece->texture) return false;
    for (int face = 0; face < graph.image->SurfaceCount(); ++face) {
      const FaceUpload::Result result =
          FaceUpload(*graph.image, transfer, options, share, face, levels, buffer, noMemory).Run();
      if (result == FaceUpload::Result::kFailed) return false;
      // With levels the piece is refused once, without them each face.
      if (result == FaceUpload::Result::kRefused && levels > 1) break;
    }
  }
  // Refused shares do not change the result; they have only been logged.
  return true;
}

}  // namespace varur
