// Small images for the software renderer's tests, and ways to read them back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "media/raster/draw.h"

namespace varur::raster {

using Pixels = std::vector<std::uint32_t>;
using Picture = std::vector<std::string>;

inline constexpr MemImgLayout k16{MemImgFormat::kRgb565};
inline constexpr MemImgLayout k32{MemImgFormat::kXrgb8888};
inline constexpr MemImgLayout k16Alpha{.format = MemImgFormat::kRgb565, .alpha = true};
inline constexpr MemImgLayout k32Alpha{.format = MemImgFormat::kXrgb8888, .alpha = true};
inline constexpr MemImgLayout k16Palette{.format = MemImgFormat::kRgb565, .palette = true};
inline constexpr MemImgLayout k32Palette{.format = MemImgFormat::kXrgb8888, .palette = true};
inline constexpr MemImgLayout k8{MemImgFormat::kSingleChannel};

inline MemImg Filled(Size size, MemImgLayout layout, std::uint32_t value = 0) {
  MemImg image = MemImg::Setup(size, layout).value();
  image.FillRaw(value);
  return image;
}

// The pixels count up from 1, row by row.
inline MemImg Numbered(Size size, MemImgLayout layout = k32) {
  MemImg image = Filled(size, layout);
  for (int i = 0; i < size.width * size.height; ++i) {
    image.FillRaw(Rect::At({i % size.width, i / size.width}, {1, 1}), i + 1);
  }
  return image;
}

inline std::uint32_t PixelAt(const MemImg& image, int x, int y) {
  std::uint32_t value = 0;
  std::memcpy(&value, image.At(x, y), image.BytesPerPixel());
  return value;
}

inline Pixels RowOf(const MemImg& image, int y = 0) {
  Pixels row;
  for (int x = 0; x < image.Width(); ++x) row.push_back(PixelAt(image, x, y));
  return row;
}

// One base-36 digit for each pixel's low byte, and a dot for 0.
inline Picture PictureOf(const MemImg& image) {
  const std::string digits = ".123456789abcdefghijklmnopqrstuvwxyz";
  Picture picture(image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    for (const std::uint32_t pixel : RowOf(image, y)) picture[y] += digits.at(pixel & 0xFF);
  }
  return picture;
}

// A black image whose draw area is all of it. It adds, so drawing in colour 1 counts how often each pixel is reached.
struct Canvas {
  explicit Canvas(Size size) : image(Filled(size, k32)), state{.area = image.Bounds(), .blendMode = BlendMode::kAdd} {}

  MemImg image;
  MemImgDrawState state;
};

}  // namespace varur::raster
