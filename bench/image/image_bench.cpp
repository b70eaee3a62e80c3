// Decoding and converting a 1280 x 720 picture.
#include <pixman.h>
#include <png.h>
extern "C" {
#include <libavutil/cpu.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <random>
#include <vector>

#include "harness/compare.h"
#include "media/image/codecs/encoders.h"
#include "media/image/image_loading.h"
#include "media/image/image_operations.h"
#include "media/image/yuv.h"

namespace varur {
namespace {

constexpr Size kSize = {1280, 720};

// Smooth shading with a little grain, like a painted background.
BaseImage Picture(const ColorFormat& format) {
  BaseImage image = AllocBaseImage(kSize, format).value();
  std::minstd_rand random;
  for (int y = 0; y < kSize.height; ++y) {
    for (int x = 0; x < kSize.width; ++x) {
      const auto wave = [&](double period) {
        // Lies between 125 - 120 = 5 and 125 + 120 + 3 = 248, so no channel leaves the range of a
        // byte.
        return static_cast<int>(125 + 120 * std::sin(x / period) * std::cos(y / period) + random() % 4);
      };
      // Alpha falls from 255 in the top row to 255 - 179 = 76 in the bottom one, so the picture is
      // not uniformly opaque.
      WriteBaseImagePixel(image, {x, y}, {wave(40), wave(70), wave(110), 255 - y / 4});
    }
  }
  return image;
}

// Encoded once and shared, so both loaders read identical bytes.
const std::vector<std::byte>& PngFile() {
  static const auto file = EncodePng(Picture(kFormatARGB32), 6).value();
  return file;
}

void LoadPng(benchmark::State& state) {
  const auto& file = PngFile();
  for (auto _ : state) benchmark::DoNotOptimize(LoadImageToBaseImage(file).value().Pixels());
}

void LoadPngWithLibpng(benchmark::State& state) {
  const auto& file = PngFile();
  for (auto _ : state) {
    png_image png{.version = PNG_IMAGE_VERSION};
    png_image_begin_read_from_memory(&png, file.data(), file.size());
    // Set after the header is read, as that step fills in the format of the file. BGRA in bytes is
    // ARGB in a little-endian 32-bit pixel.
    png.format = PNG_FORMAT_BGRA;
    // Allocated in the loop, because the other side also produces a new image on every load.
    BaseImage image = AllocBaseImage(kSize, kFormatARGB32).value();
    // A stride of 0 means rows without gaps, here 1280 * 4 = 5,120 bytes. This call also releases
    // what the read allocated.
    if (!png_image_finish_read(&png, nullptr, image.Pixels(), 0, nullptr)) state.SkipWithError(png.message);
  }
}

void Convert(benchmark::State& state) {
  const BaseImage source = Picture(kFormatRGB24);
  BaseImage target = Picture(kFormatARGB32);
  for (auto _ : state) PixelFormatConvertBlt(target.AsTarget(), {}, source.AsSource(), source.Bounds());
}

void ConvertWithPixman(benchmark::State& state) {
  BaseImage source = Picture(kFormatRGB24);
  BaseImage target = Picture(kFormatARGB32);
  // Pixman works directly on the image's memory and does not own it, so the BaseImage must outlive
  // the wrapper. It needs a stride in multiples of 4 bytes; a row of 24-bit pixels takes 3,840.
  const auto wrap = [](BaseImage& image, pixman_format_code_t format) {
    return pixman_image_create_bits(format, image.width, image.height, reinterpret_cast<std::uint32_t*>(image.Pixels()),
                                    image.pitch);
  };
  pixman_image_t* from = wrap(source, PIXMAN_r8g8b8);
  pixman_image_t* to = wrap(target, PIXMAN_a8r8g8b8);
  for (auto _ : state)
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kSize.width, kSize.height);
  pixman_image_unref(from);
  pixman_image_unref(to);
}

void ConvertYuv(benchmark::State& state) {
  // A YV12 frame takes 1.5 bytes a pixel, 1,382,400 in all, and 24-bit colour provides twice that.
  const BaseImage frame = Picture(kFormatRGB24);  // Any bytes will do.
  BaseImage target = Picture(kFormatXRGB32);
  for (auto _ : state) YuvFrameToXrgb(YuvLayout::kYv12, frame.storage, kSize, target.AsTarget());
}

void ConvertYuvWithSwscale(benchmark::State& state) {
  const BaseImage frame = Picture(kFormatRGB24);
  BaseImage target = Picture(kFormatXRGB32);
  // Turns off the processor-specific routines and leaves the plain C ones. It has to come before
  // the context is made, since that is when routines are chosen.
  av_force_cpu_flags(0);
  av_log_set_level(AV_LOG_ERROR);
  SwsContext* context = sws_getContext(kSize.width, kSize.height, AV_PIX_FMT_YUV420P, kSize.width, kSize.height,
                                       AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
  const auto* y = reinterpret_cast<const std::uint8_t*>(frame.Pixels());
  const int lumaBytes = kSize.width * kSize.height;
  // YV12 stores V ahead of U, while swscale wants Y, U, V. With 921,600 bytes of luma, V starts
  // there and U one quarter plane later, at 1,152,000.
  const std::uint8_t* planes[4] = {y, y + lumaBytes * 5 / 4, y + lumaBytes};
  // Chroma has half the width and half the height, so each of its planes is 640 * 360 = 230,400
  // bytes.
  const int pitches[4] = {kSize.width, kSize.width / 2, kSize.width / 2};
  std::uint8_t* targets[4] = {reinterpret_cast<std::uint8_t*>(target.Pixels())};
  const int targetPitches[4] = {target.pitch};
  // Converts the whole height as a single slice.
  for (auto _ : state) sws_scale(context, planes, pitches, 0, kSize.height, targets, targetPitches);
  sws_freeContext(context);
}

const bench::Comparison kPng("image/png", LoadPng, "libpng", LoadPngWithLibpng);
const bench::Comparison kConvert("image/convert", Convert, "pixman", ConvertWithPixman);
const bench::Comparison kYuv("image/yuv", ConvertYuv, "libswscale (C)", ConvertYuvWithSwscale);

}  // namespace
}  // namespace varur
