// PNG through libpng: reading what our own decoder leaves, such as interlaced files, and writing.
#include <png.h>

#include "media/base/bytes.h"
#include "media/base/scope_exit.h"
#include "media/image/codecs/codec_guard.h"
#include "media/image/codecs/encoders.h"
#include "media/image/codecs/loaders.h"
#include "media/image/codecs/png_pixels.h"

namespace varur {
namespace {

// libpng requires that its error handler never return. The error pointer is the `landing` given
// when the codec was created.
[[noreturn]] void JumpBack(png_structp codec, png_const_charp) {
  std::longjmp(*static_cast<std::jmp_buf*>(png_get_error_ptr(codec)), 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp codec, png_bytep target, std::size_t count) {
  auto& reader = *static_cast<ByteReader*>(png_get_io_ptr(codec));
  const auto bytes = reader.Take(count);
  // Does not return, so the copy below runs only when all the bytes asked for are there.
  if (reader.Failed()) png_error(codec, "Read Error");
  std::ranges::copy(bytes, reinterpret_cast<std::byte*>(target));
}

void WriteBytes(png_structp codec, png_bytep bytes, std::size_t count) {
  static_cast<ByteWriter*>(png_get_io_ptr(codec))->Append(std::as_bytes(std::span(bytes, count)));
}

// Needs a codec that has read its info. The palette and alpha arrays belong to libpng and are
// handed on as byte spans.
png::Description Describe(png_structp codec, png_infop info) {
  png::Description description{
      .size = {static_cast<int>(png_get_image_width(codec, info)), static_cast<int>(png_get_image_height(codec, info))},
      .bitDepth = png_get_bit_depth(codec, info),
      .colorType = png::ColorType{png_get_color_type(codec, info)}};
  png_colorp colors = nullptr;
  int count = 0;
  static_assert(sizeof(png_color) == 3);
  if (png_get_PLTE(codec, info, &colors, &count)) description.SetPalette(std::as_bytes(std::span(colors, count)));

  png_bytep alphas = nullptr;
  png_color_16p key = nullptr;
  // `count` now becomes the number of alphas. Palette images use `alphas`, the others the single
  // colour in `key`.
  if (!png_get_tRNS(codec, info, &alphas, &count, &key)) return description;
  if (description.colorType == png::ColorType::kPalette) {
    description.SetPaletteAlpha(std::as_bytes(std::span(alphas, count)));
  } else if (description.colorType == png::ColorType::kRgb) {
    description.key = {key->red, key->green, key->blue};
  } else {
    // One grey value fills all three places, as in the fast decoder.
    description.key = {key->gray, key->gray, key->gray};
  }
  return description;
}

}  // namespace

// Reads the header under one guard and the rows under a second, with the allocations between them,
// where no jump can skip their destructors. The rows are converted only after the last pass.
std::optional<BaseImage> PngImageLoader(std::span<const std::byte> file) {
  if (!png::HasSignature(file)) return std::nullopt;
  std::jmp_buf landing;
  png_structp codec = png_create_read_struct(PNG_LIBPNG_VER_STRING, &landing, JumpBack, IgnoreWarning);
  png_infop info = png_create_info_struct(codec);
  const ScopeExit destroy([&] { png_destroy_read_struct(&codec, &info, nullptr); });
  ByteReader reader(file);
  png_set_read_fn(codec, &reader, ReadBytes);
  // If the codec could not be created, libpng gives a null `info` for it too, so this one test
  // covers both failures.
  if (!info || !RunGuarded(landing, [&] { png_read_info(codec, info); })) return std::nullopt;

  const png::Description description = Describe(codec, info);
  auto image = png::AllocImage(description, file.size());
  const std::size_t rowBytes = description.RowBytes();
  Buffer samples;
  // Holds the whole picture, since each pass of an interlaced file fills in only some pixels and
  // must find those of earlier passes in place.
  if (!image || !samples.AllocateZeroed(rowBytes * image->height)) return std::nullopt;

  const bool read = RunGuarded(landing, [&] {
    // The count is 7 for an interlaced file and 1 otherwise, and every pass goes through all rows.
    // The call must come before the first row is read.
    for (int passes = png_set_interlace_handling(codec); passes > 0; --passes)
      for (int y = 0; y < image->height; ++y)
        png_read_row(codec, reinterpret_cast<png_bytep>(&samples[y * rowBytes]), nullptr);
  });
  if (!read) return std::nullopt;
  for (int y = 0; y < image->height; ++y) png::ConvertRow(description, &samples[y * rowBytes], image->Row(y));
  return image;
}

std::optional<std::vector<std::byte>> EncodePng(const BaseImage& image, int compressionLevel) {
  const bool hasAlpha = image.format.HasAlpha();
  // In memory these formats lie as red, green, blue and, where present, alpha, which is the order
  // that libpng expects.
  const auto rows = ScaledCopy(image, hasAlpha ? kFormatABGR32 : kFormatBGR24);
  std::jmp_buf landing;
  png_structp codec = png_create_write_struct(PNG_LIBPNG_VER_STRING, &landing, JumpBack, IgnoreWarning);
  png_infop info = png_create_info_struct(codec);
  const ScopeExit destroy([&] { png_destroy_write_struct(&codec, &info); });
  // Tested only after `destroy` is set up, so that leaving here still frees whatever was created.
  if (!rows || !info) return std::nullopt;

  ByteWriter file;
  const bool written = RunGuarded(landing, [&] {
    // The empty flush function is needed: given null, libpng may fall back on its own, which takes
    // the I/O pointer for a FILE.
    png_set_write_fn(codec, &file, WriteBytes, [](png_structp) {});
    // Lets libpng choose a filter for each row.
    png_set_filter(codec, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_compression_level(codec, compressionLevel);
    // The depth of 8 matches the byte per channel that ScaledCopy gives. The header must be set
    // before png_write_info.
    png_set_IHDR(codec, info, image.width, image.height, 8, hasAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(codec, info);
    for (int y = 0; y < image.height; ++y) png_write_row(codec, reinterpret_cast<png_const_bytep>(rows->Row(y)));
    // Flushes the remaining compressed data and writes the closing IEND chunk, without which
    // FindChunks would refuse the file.
    png_write_end(codec, info);
  });
  if (!written) return std::nullopt;
  return file.Release();
}

}  // namespace varur
