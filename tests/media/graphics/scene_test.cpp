/*
 * Renders every shared drawing scene in software, on a 32-bit and on a 16-bit screen, and compares
 * its probes within a tolerance.
 */
#include <gtest/gtest.h>

#include "media/graphics/screen.h"
#include "support/drawing/scenes.h"

namespace varur {
namespace {

void ExpectEveryScene(int tolerance) {
  for (const test::Scene& scene : test::DrawingScenes()) {
    // Comparing with an empty text makes a failure print the probes that were wrong.
    EXPECT_EQ(test::ListWrongProbes(scene, test::RenderScene(scene), tolerance), "");
  }
}

TEST(SoftwareScenes, AreDrawnIn32Bits) {
  const test::RunningGraphics graphics;
  ExpectEveryScene(2);
}

TEST(SoftwareScenes, AreDrawnIn16Bits) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, test::kDrawingScreen,
                                       [] { ChangeScreenGraphMode(test::kDrawingScreen, 16); });
  ExpectEveryScene(16);  // two steps of a five-bit channel
}

}  // namespace
}  // namespace varur
