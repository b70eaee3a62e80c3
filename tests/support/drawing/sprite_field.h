// Ten thousand sprites from one texture, for the back ends' benchmarks.
#pragma once

#include "media/graphics/device_vertices.h"
#include "support/drawing/drawing.h"

namespace test {

class SpriteField {
 public:
  static constexpr int kSprites = 10000;
  static constexpr int kVertexCount = kSprites * 6;

  // Draws one sprite, which leaves the texture, shaders and states bound for a draw by hand.
  explicit SpriteField(varur::GraphicsApi api);

  // Through the library, until the device has drawn them.
  void Draw() const;

  // The triangles that Draw comes to.
  void WriteVertices(varur::TexturedVertex* vertex, varur::PointF shift = {}) const;
  void WaitForTheDevice() const;

 private:
  RunningGraphics graphics_;
  int graph_;
};

}  // namespace test
