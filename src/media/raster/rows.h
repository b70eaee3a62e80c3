// The loops that apply the pixel rule to a run of pixels. A drawing call chooses one and hands it each of its runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/raster/blend_mode.h"
#include "media/raster/mem_img.h"
#include "media/raster/pixel_rule.h"

namespace varur::raster {

// How the texels of a run are to be taken.
enum class TexelKind {
  kSolid,  // one opaque texel stands for them all
  kOpaque,
  kKeyed,        // opaque, but those equal to the key are left out
  kAlpha,        // weighted by their alpha, even at 0 and 255
  kTestedAlpha,  // left out at alpha 0, opaque at 255, weighted between
};

constexpr bool HasAlpha(TexelKind kind) { return kind == TexelKind::kAlpha || kind == TexelKind::kTestedAlpha; }

struct Brush {
  Blending blending;
  TexelKind kind = TexelKind::kOpaque;
  std::uint32_t key = 0;
};

struct Run {
  std::byte* target;
  const std::uint32_t* texels;  // in the target's format, one word each whatever the image's own pixel size
  const std::uint8_t* wipes;    // the blend image's weights, or null
  int count;

  // Without wipes a run may repeat on the rows below, which spares narrow images a call for each.
  int rows = 1;
  std::ptrdiff_t targetPitch = 0;  // in bytes
  std::ptrdiff_t texelPitch = 0;   // in texels

  std::byte* TargetRow(int row) const { return target + row * targetPitch; }
  const std::uint32_t* TexelRow(int row) const { return texels + row * texelPitch; }
};

using RowKernel = void (*)(const Brush& brush, const Run& run);

// Both are null for a mode that the software renderer does not draw.
RowKernel PlainRow(MemImgFormat format, BlendMode mode);

// For a target whose pixels lie `pixelBytes` apart. A 16-bit colour may fill the first two bytes of a four-byte pixel,
// as in a 16-bit image with alpha; the bytes after it are left as they are.
RowKernel PlainRow(MemImgFormat format, BlendMode mode, int pixelBytes);

// For 32-bit targets and runs without wipes. Gives exactly the plain row's pixels.
RowKernel Sse2Row(BlendMode mode, TexelKind kind);

template <BlendMode>
struct ModeConstant {};

// Calls `choose` with the mode as a compile-time constant.
RowKernel ForMode(BlendMode mode, const auto& choose) {
  using enum BlendMode;
  switch (mode) {
    case kNone: return choose(ModeConstant<kNone>{});
    case kAlpha: return choose(ModeConstant<kAlpha>{});
    case kAdd: return choose(ModeConstant<kAdd>{});
    case kSubtract: return choose(ModeConstant<kSubtract>{});
    case kMultiply: return choose(ModeConstant<kMultiply>{});
    case kInvertSource: return choose(ModeConstant<kInvertSource>{});
    case kMultiplyAlpha: return choose(ModeConstant<kMultiplyAlpha>{});
    default: return nullptr;
  }
}

}  // namespace varur::raster
