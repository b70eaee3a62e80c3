// Writes image files field by field, for the cases that no other program produces.
#pragma once

#include "test_images.h"

namespace varur {

inline Bytes Words(const Values& words) {
  const auto bytes = std::as_bytes(std::span(words));
  return {bytes.begin(), bytes.end()};
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  ByteWriter writer;
  for (const Bytes& part : parts) writer.Append(part);
  return writer.Release();
}

inline Bytes Text(std::string_view text) { return {AsBytes(text).begin(), AsBytes(text).end()}; }

inline Bytes WithWord(Bytes file, std::size_t offset, std::uint32_t word) {
  StoreLittleEndian(&file[offset], word);
  return file;
}

// `colors` is the palette or the masks.
inline Bytes BmpFile(Size size, std::uint32_t bitCount, std::uint32_t compression, const Values& colors,
                     const std::vector<int>& bits) {
  const std::uint32_t offset = 54 + 4 * colors.size();
  const std::uint32_t fileSize = offset + bits.size();
  const std::uint32_t width = size.width;
  const std::uint32_t height = size.height;
  return Join({Text("BM"), Words({fileSize, 0, offset, 40, width, height, bitCount << 16 | 1, compression}), Bytes(20),
               Words(colors), BytesOf(bits)});
}

struct DdsFields {
  std::uint32_t width;
  std::uint32_t height;
  Values pixelFormat = {0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  std::uint32_t levels = 0;
  std::uint32_t caps2 = 0;
  std::uint32_t pitch = 0;
};

inline Bytes DdsFile(DdsFields f, const Bytes& data) {
  const std::uint32_t flags = 0x1007 | (f.levels ? 0x20000 : 0) | (f.pitch ? 8 : 0);
  const std::uint32_t caps = (f.levels ? 0x401008 : 0x1000) | (f.pixelFormat[0] & 1) << 1;
  f.pixelFormat.resize(7);
  return Join({Text("DDS "), Words({124, flags, f.height, f.width, f.pitch, 0, f.levels}), Bytes(44), Words({32}),
               Words(f.pixelFormat), Words({caps, f.caps2, 0, 0, 0}), data});
}

}  // namespace varur
