// The vertices of 2D drawing, laid out as both devices read them. Colours are 0xAARRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "media/graphics/draw_graph.h"

namespace varur {

enum class VertexKind { kColored = 0, kTextured = 1, kBlendTextured = 2 };

struct ColoredVertex {
  static constexpr VertexKind kKind = VertexKind::kColored;
  PointF at;
  float z = 0;
  float rhw = 1;
  std::uint32_t color = 0;
};

struct TexturedVertex {
  static constexpr VertexKind kKind = VertexKind::kTextured;
  ColoredVertex base;
  PointF uv;
};
static_assert(sizeof(TexturedVertex) == sizeof(ScreenVertex));

// DeviceConventions says which pair belongs to which texture.
struct BlendTexturedVertex {
  static constexpr VertexKind kKind = VertexKind::kBlendTextured;
  ColoredVertex base;
  std::uint32_t specular = 0xFFFFFFFF;
  PointF firstUv;
  PointF secondUv;
};

// What one call of the device draws.
struct VertexRun {
  VertexKind kind = VertexKind::kColored;
  PrimitiveType type = PrimitiveType::kTriangleList;
  int stride = 0;
  std::span<const std::byte> bytes;

  int Count() const { return static_cast<int>(bytes.size()) / stride; }
};

}  // namespace varur
