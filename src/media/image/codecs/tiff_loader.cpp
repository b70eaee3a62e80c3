// Reads TIFF files that are stored in strips, through libtiff.
#include <tiffio.h>

#include <algorithm>
#include <memory>

#include "media/base/bytes.h"
#include "media/image/codecs/loaders.h"
#include "media/io/memory_stream.h"

namespace varur {
namespace {

using Tiff = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

// The handle is the address that OpenTiff passes to libtiff, so the stream has to outlive the
// Tiff.
Stream& StreamOf(thandle_t client) { return *static_cast<Stream*>(client); }

tmsize_t ReadClient(thandle_t client, void* target, tmsize_t count) {
  return static_cast<tmsize_t>(
      StreamOf(client).Read({static_cast<std::byte*>(target), static_cast<std::size_t>(count)}));
}

toff_t SeekClient(thandle_t client, toff_t offset, int origin) {
  // The offset goes back to signed, since a relative seek may be negative. SeekOrigin must number
  // its values like SEEK_SET, SEEK_CUR and SEEK_END.
  StreamOf(client).Seek(static_cast<std::int64_t>(offset), static_cast<SeekOrigin>(origin));
  return StreamOf(client).Tell();
}

Tiff OpenTiff(Stream& stream) {
  const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                 TIFFOpenOptionsFree);
  if (!options) return {nullptr, TIFFClose};
  // Left to itself, libtiff may show its complaints in a message box.
  const TIFFErrorHandlerExtR keepQuiet = [](TIFF*, void*, const char*, const char*, va_list) { return 1; };
  // The handlers return 1 to say that the message is dealt with, which keeps libtiff from passing
  // it to its global handler.
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepQuiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), keepQuiet, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxImageBytes);

  // libtiff refuses to open without a write callback, even for reading.
  const TIFFReadWriteProc pretendToWrite = [](thandle_t, void*, tmsize_t count) { return count; };
  // The stream belongs to the caller, so closing the TIFF leaves it alone.
  const TIFFCloseProc close = [](thandle_t) { return 0; };
  const TIFFSizeProc size = [](thandle_t client) { return StreamOf(client).Size(); };
  return {TIFFClientOpenExt("Read", "r", &stream, ReadClient, pretendToWrite, SeekClient, close, size, nullptr, nullptr,
                            options.get()),
          TIFFClose};
}

// libtiff delivers each strip bottom-up, with red in the lowest byte.
bool ReadStrips(TIFF* tiff, std::uint32_t rowsPerStrip, BaseImage& image) {
  // A file without the tag gets the default of 4294967295 rows, meaning a single strip. The
  // minimum is taken unsigned, before the cast, so an image 100 rows high gives 100.
  const int stripHeight = static_cast<int>(std::min<std::uint32_t>(rowsPerStrip, image.height));
  TrackedBuffer<std::uint32_t> strip;
  // A height of 0 would keep the loop below from advancing.
  if (stripHeight == 0 || !strip.Allocate(static_cast<std::size_t>(stripHeight) * image.width)) return false;

  for (int top = 0; top < image.height; top += stripHeight) {
    if (!TIFFReadRGBAStripExt(tiff, top, strip.data(), /*stop_on_error=*/1)) return false;
    // The last strip may be short: 100 rows in strips of 32 start at 0, 32, 64 and 96, and the
    // last has 4.
    const int rows = std::min(stripHeight, image.height - top);
    // The top row lies last in the buffer, so the copy starts there and walks back with a negative
    // pitch. The image's pitch serves for the strip as well, which holds only while both have rows
    // of 4 bytes per pixel without padding.
    const std::byte* firstRow = std::as_bytes(strip.Span()).data() + (rows - 1) * image.pitch;
    PixelFormatConvertBlt(image.AsTarget(), {0, top}, {firstRow, -image.pitch, &kFormatABGR32},
                          {0, 0, image.width, rows});
  }
  return true;
}

}  // namespace

std::optional<BaseImage> TiffImageLoader(std::span<const std::byte> file) {
  if (!AsText(file).starts_with("II") && !AsText(file).starts_with("MM")) return std::nullopt;
  MemoryStream stream(file);
  // Declared after the stream, so it is closed before the stream goes away.
  const Tiff tiff = OpenTiff(stream);
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t rowsPerStrip = 0;
  if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) ||
      !TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip))
    return std::nullopt;

  auto image = AllocBaseImage({static_cast<int>(width), static_cast<int>(height)}, kFormatARGB32);
  if (!image || !ReadStrips(tiff.get(), rowsPerStrip, *image)) return std::nullopt;
  return image;
}

}  // namespace varur
