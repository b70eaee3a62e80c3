/*
 * Scatters copies of one small texture over the screen, through the library's draw calls or as
 * vertices written by hand. Both ways take their places from PlaceOf, so without a shift they
 * cover the same positions.
 */
#include "support/drawing/sprite_field.h"

#include "media/graphics/graph_load.h"
#include "media/graphics/graph_pixels.h"

namespace test {

using namespace varur;

namespace {

constexpr Size kScreen{640, 480};
constexpr int kSide = 16;

// The remainder leaves room for a whole sprite: number 20 lands at 740 % 624 = 116 across and 1060
// % 464 = 132 down.
Point PlaceOf(int sprite) { return {sprite * 37 % (kScreen.width - kSide), sprite * 53 % (kScreen.height - kSide)}; }

}  // namespace

SpriteField::SpriteField(GraphicsApi api)
    : graphics_(api, kScreen),
      graph_(CreateGraphFromBaseImageSimple(MakeQuarters(0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0, kFormatARGB32))) {
  DrawGraphAt({}, graph_, true);
  WaitForTheDevice();
}

void SpriteField::Draw() const {
  for (int sprite = 0; sprite < kSprites; ++sprite) DrawGraphAt(PlaceOf(sprite), graph_, true);
  WaitForTheDevice();
}

void SpriteField::WriteVertices(TexturedVertex* vertex, PointF shift) const {
  for (int sprite = 0; sprite < kSprites; ++sprite) {
    const PointF at = ToFloat(PlaceOf(sprite)) + shift;
    for (const PointF uv : {PointF{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 1}, {1, 0}}) {
      *vertex++ = {{at + PointF{uv.x * kSide, uv.y * kSide}, 0.2f, 1, 0xFFFFFFFF}, uv};
    }
  }
}

// Reading a pixel back has to wait for the draws queued before it.
void SpriteField::WaitForTheDevice() const { GetDrawTargetPixelColor({}).value(); }

}  // namespace test
