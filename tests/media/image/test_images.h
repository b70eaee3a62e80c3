// Makes small images and files from numbers, and reads images back as numbers.
#pragma once

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/base/bytes.h"
#include "media/image/block_compression.h"
#include "media/image/image_loading.h"
#include "media/image/image_operations.h"
#include "support/harness/files.h"

namespace varur {

using Values = std::vector<std::uint32_t>;
using Bytes = std::vector<std::byte>;

inline void PrintTo(const Rgba& c, std::ostream* out) {
  *out << '(' << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ')';
}

inline Bytes BytesOf(const std::vector<int>& numbers) {
  Bytes bytes;
  for (const int number : numbers) bytes.push_back(static_cast<std::byte>(number));
  return bytes;
}

// Pixels beyond the given values are 0.
inline BaseImage ImageOf(const ColorFormat& format, Size size, const Values& values = {}) {
  BaseImage image = AllocBaseImage(size, format).value();
  std::ranges::fill(image.storage, std::byte{});
  for (int i = 0; i < std::ssize(values); ++i)
    std::memcpy(image.AsTarget().At({i % size.width, i / size.width}), &values[i], format.bytesPerPixel);
  return image;
}

inline Values ValuesOf(const BaseImage& image, int face = 0) {
  Values values(image.width * image.height);
  for (int i = 0; i < std::ssize(values); ++i)
    std::memcpy(&values[i], image.AsSource(face).At({i % image.width, i / image.width}), image.format.bytesPerPixel);
  return values;
}

// None when the file is refused.
inline Values LoadedValues(std::span<const std::byte> file) {
  const auto image = LoadImageToBaseImage(file);
  return image ? ValuesOf(*image) : Values{};
}

inline Bytes Fixture(const std::string& name) {
  return test::ReadBytes(test::SourcePath("tests/media/image/data/" + name));
}

// The greatest difference of any channel from what the program that wrote the fixture sees in it.
inline int ErrorAgainstWriter(const std::string& name) {
  BaseImage image = LoadImageToBaseImage(Fixture(name)).value();
  const Bytes expected = Fixture(name + ".rgba");
  EXPECT_EQ(image.width * image.height * 4, std::ssize(expected));
  ByteReader reader(expected);
  int error = 0;
  for (int i = 0; i < image.width * image.height; ++i) {
    const Rgba c = GetBaseImagePixelRGBA(image, {i % image.width, i / image.width}).value();
    for (const int channel : {c.red, c.green, c.blue, image.format.HasAlpha() ? c.alpha : 255})
      error = std::max(error, std::abs(channel - reader.Read<std::uint8_t>()));
  }
  return error;
}

}  // namespace varur
