// All that a back end sees of a filter: one rectangle, drawn through one pixel shader.
#pragma once

#include <cstddef>
#include <span>

#include "media/base/vector.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/graph_record.h"
#include "media/raster/blend_mode.h"

namespace varur {

struct FilterSurface {
  DeviceObject* texture = nullptr;     // of a graph's piece or of a shadow map
  const GraphRecord* graph = nullptr;  // null for a shadow map
  Size size;                           // of the whole texture
};

struct FilterInput : FilterSurface {
  RectF coordinates;  // from 0 to 1, at the edges of the drawn rectangle
};

struct FilterCorner {
  PointF at;  // in the target, where whole numbers are the edges of pixels
  PointF source;
  PointF second;
};

// The rectangle meets the target by the output mode. No draw setting plays a part, and all hold again afterwards.
struct FilterPass {
  static constexpr std::size_t kMaxConstants = 16;

  // In the order of a triangle strip: top-left, top-right, bottom-left, bottom-right.
  FilterCorner Corner(std::size_t index) const {
    const auto of = [index](const RectF& r) {
      return PointF{index % 2 == 0 ? r.left : r.right, index < 2 ? r.top : r.bottom};
    };
    return {of(ToFloat(area)), of(source.coordinates), of(second.coordinates)};
  }

  const ShaderRecord* shader = nullptr;
  BlendMode output = BlendMode::kReplace;  // a device blends by alpha, or replaces for any other mode
  std::span<const Vector4F> constants;     // from register c0 on; for shader model 4, in the buffer b3

  FilterSurface target;  // without a texture, the back screen
  Rect area;             // may run past the target's right and bottom edges

  // Textures 0 and 1 and their coordinate sets, both clamped at the edges. Neither is the target.
  FilterInput source;
  FilterInput second;  // optional
  bool linear = false;

  // Only for shaders of model 4: texture 1 is the depth buffer of `second`; texture 2 repeats, and is not interpolated.
  bool secondIsDepth = false;
  FilterSurface noise;
};

}  // namespace varur
