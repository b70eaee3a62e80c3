// One table of drawing scenes for every back end. Each is drawn through the public calls, and names pixels whose colour
// follows from geometry and arithmetic. Those lie clear of slanted edges, where renderers may round differently.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/drawing/drawing.h"

namespace test {

struct Probe {
  varur::Point at;
  std::uint32_t rgb = 0;
};

struct Scene {
  const char* name;
  void (*draw)();
  std::vector<Probe> probes;
};

std::span<const Scene> DrawingScenes();

// Needs a RunningGraphics with the default screen, and leaves it as it found it. See also KeepDrawTarget.
Picture RenderScene(const Scene& scene);

// One line for each probe that is further than `tolerance` from its colour; empty if there is none.
std::string ListWrongProbes(const Scene& scene, const Picture& picture, int tolerance = 2);

}  // namespace test
