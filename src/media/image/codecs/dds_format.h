// The header of a DirectDraw surface file, and the pixel formats that it can name by number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "media/image/color_format.h"

namespace varur::dds {

inline constexpr std::string_view kMagic = "DDS ";
inline constexpr std::uint32_t kHeaderSize = 124;
inline constexpr int kCubeFaces = 6;

// Header::flags
inline constexpr std::uint32_t kHasBasics = 0x1007;  // Caps, height, width and pixel format.
inline constexpr std::uint32_t kHasPitch = 0x8;
inline constexpr std::uint32_t kHasMipCount = 0x20000;

// PixelFormat::flags
inline constexpr std::uint32_t kHasAlphaMask = 0x1;
inline constexpr std::uint32_t kHasCode = 0x4;
inline constexpr std::uint32_t kHasRgbMasks = 0x40;

// Header::caps and caps2
inline constexpr std::uint32_t kCapsAlpha = 0x2;
inline constexpr std::uint32_t kCapsTexture = 0x1000;
inline constexpr std::uint32_t kCapsMipChain = 0x400008;
inline constexpr std::uint32_t kCaps2WholeCube = 0xFE00;

struct PixelFormat {
  std::uint32_t size = 32;
  std::uint32_t flags = 0;
  std::uint32_t code = 0;  // Four characters, or a Direct3D format number.
  std::uint32_t bitCount = 0;
  std::uint32_t redMask = 0;
  std::uint32_t greenMask = 0;
  std::uint32_t blueMask = 0;
  std::uint32_t alphaMask = 0;
};

struct Header {
  std::uint32_t size = kHeaderSize;
  std::uint32_t flags = 0;
  std::uint32_t height = 0;
  std::uint32_t width = 0;
  std::uint32_t pitch = 0;
  std::uint32_t depth = 0;
  std::uint32_t mipCount = 0;
  std::array<std::uint32_t, 11> reserved{};
  PixelFormat pixels;
  std::uint32_t caps = 0;
  std::uint32_t caps2 = 0;
  std::array<std::uint32_t, 3> unused{};
};

// Calls `visit` with every word in file order, for reading and for writing.
void ForEachWord(Header& h, auto visit) {
  for (auto* word : {&h.size, &h.flags, &h.height, &h.width, &h.pitch, &h.depth, &h.mipCount}) visit(*word);
  for (auto& word : h.reserved) visit(word);
  PixelFormat& p = h.pixels;
  for (auto* word : {&p.size, &p.flags, &p.code, &p.bitCount, &p.redMask, &p.greenMask, &p.blueMask, &p.alphaMask})
    visit(*word);
  for (auto* word : {&h.caps, &h.caps2}) visit(*word);
  for (auto& word : h.unused) visit(word);
}

std::optional<ColorFormat> FormatOfNumber(std::uint32_t number);
std::optional<std::uint32_t> NumberOfFormat(const ColorFormat& format);

}  // namespace varur::dds
