// JPEG through libjpeg.
#include <array>
#include <cstdio>  // jpeglib.h needs FILE and size_t.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "media/base/bytes.h"
#include "media/base/scope_exit.h"
#include "media/image/codecs/codec_guard.h"
#include "media/image/codecs/encoders.h"
#include "media/image/codecs/loaders.h"
#include "media/image/color_tables.h"
#include "media/image/pixel_access.h"

namespace varur {
namespace {

// Replaces libjpeg's standard error exit, which would end the process, with a jump to `landing`.
// libjpeg only knows the base class, so the handler casts `err` back to reach the buffer.
struct ErrorManager : jpeg_error_mgr {
  ErrorManager() {
    jpeg_std_error(this);
    error_exit = [](j_common_ptr codec) { std::longjmp(static_cast<ErrorManager*>(codec->err)->landing, 1); };
    output_message = [](j_common_ptr) {};  // The program has no console.
  }

  // Valid only while the RunGuarded call that set it is still running, so each batch of libjpeg
  // calls that can fail needs its own guard.
  std::jmp_buf landing;
};

// Gathers the compressed bytes in a fixed block and appends them to `file` whenever libjpeg
// reports the block full, and once more at the end.
struct Destination : jpeg_destination_mgr {
  Destination() {
    // Appends nothing: it only points libjpeg at the empty block.
    init_destination = [](j_compress_ptr codec) { Of(codec).Flush(0); };
    // The last block is usually part full: with 4000 of 4096 bytes free, 96 are appended.
    term_destination = [](j_compress_ptr codec) { Of(codec).Flush(kBlockSize - Of(codec).free_in_buffer); };
    empty_output_buffer = [](j_compress_ptr codec) -> boolean {
      // libjpeg wants the whole block written here, whatever `free_in_buffer` says. TRUE tells it
      // to go on; FALSE would suspend the compression.
      Of(codec).Flush(kBlockSize);
      return TRUE;
    };
  }

  static Destination& Of(j_compress_ptr codec) { return *static_cast<Destination*>(codec->dest); }

  void Flush(std::size_t count) {
    file.Append(std::as_bytes(std::span(block).first(count)));
    next_output_byte = block.data();
    free_in_buffer = kBlockSize;
  }

  static constexpr std::size_t kBlockSize = 4096;
  std::array<JOCTET, kBlockSize> block;
  ByteWriter file;
};

void ConvertScanline(const JSAMPLE* samples, int components, int width, std::byte* pixels) {
  if (components == 1) {
    std::memcpy(pixels, samples, width);
    // Grey samples serve unchanged as indices into the grey palette.
    return;
  }
  for (int x = 0; x < width; ++x, samples += components) {
    // Four components are inverted CMYK: what is left of red, green, blue and white.
    const auto channel = [&](int i) { return components == 4 ? kMultiplyTable[samples[i]][samples[3]] : samples[i]; };
    StorePixel<3>(pixels + 3 * x, MakeColorU8(channel(0), channel(1), channel(2), 0).Argb());
  }
}

}  // namespace

std::optional<BaseImage> JpegImageLoader(std::span<const std::byte> file) {
  if (!AsText(file).starts_with('\xFF')) return std::nullopt;
  ErrorManager errors;
  jpeg_decompress_struct codec{};
  // Set before the create call, which may already report an error through it. The struct starts
  // zeroed, so destroying it is harmless even if creation jumps.
  codec.err = &errors;
  const ScopeExit destroy([&] { jpeg_destroy_decompress(&codec); });

  // This source ends a cut-off file with a marker of its own, so what there is of the picture still loads.
  const bool described = RunGuarded(errors.landing, [&] {
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    jpeg_read_header(&codec, TRUE);
    // Gives the output size and component count before decompression starts, so the image and the
    // scanline can be allocated outside the guarded steps.
    jpeg_calc_output_dimensions(&codec);
  });
  const int components = codec.output_components;
  if (!described || (components != 1 && components != 3 && components != 4)) return std::nullopt;

  auto image = AllocBaseImage({static_cast<int>(codec.output_width), static_cast<int>(codec.output_height)},
                              components == 1 ? Gray8Format() : kFormatRGB24, RowPadding::kNone);
  TrackedBuffer<JSAMPLE> scanline;
  if (!image || !scanline.Allocate(codec.output_width * components)) return std::nullopt;

  const bool decoded = RunGuarded(errors.landing, [&] {
    jpeg_start_decompress(&codec);
    for (int y = 0; y < image->height; ++y) {
      JSAMPROW row = scanline.data();
      jpeg_read_scanlines(&codec, &row, 1);
      ConvertScanline(row, components, image->width, image->Row(y));
    }
    jpeg_finish_decompress(&codec);
  });
  if (!decoded) return std::nullopt;
  return image;
}

std::optional<std::vector<std::byte>> EncodeJpeg(const BaseImage& image, int quality) {
  // The format whose bytes lie as red, green, blue in memory, the order that JCS_RGB stands for.
  auto rows = ScaledCopy(image, kFormatBGR24);
  if (!rows) return std::nullopt;
  ErrorManager errors;
  Destination destination;
  jpeg_compress_struct codec{};
  codec.err = &errors;
  const ScopeExit destroy([&] { jpeg_destroy_compress(&codec); });

  const bool encoded = RunGuarded(errors.landing, [&] {
    jpeg_create_compress(&codec);
    // Must follow the create call, which clears the struct except for a few fields such as `err`.
    codec.dest = &destination;
    codec.image_width = image.width;
    codec.image_height = image.height;
    codec.input_components = 3;
    codec.in_color_space = JCS_RGB;
    // Needs the input colour space set above, and resets the quantization tables, so the quality
    // has to come after it.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, /*force_baseline=*/TRUE);
    jpeg_start_compress(&codec, TRUE);
    for (int y = 0; y < image.height; ++y) {
      auto* row = reinterpret_cast<JSAMPROW>(rows->Row(y));
      jpeg_write_scanlines(&codec, &row, 1);
    }
    // Ends the file and calls `term_destination`; without it the bytes still in the block would be
    // lost.
    jpeg_finish_compress(&codec);
  });
  if (!encoded) return std::nullopt;
  return destination.file.Release();
}

}  // namespace varur
