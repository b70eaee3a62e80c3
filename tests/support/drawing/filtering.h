// For tests of filters: graphs as plain pixels with their alpha, and one table of cases that holds a device's filters
// against the processor's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/drawing/drawing.h"

namespace test {

using Pixels = std::vector<std::uint32_t>;  // 0xAARRGGBB, row by row

int MakeAlphaGraph(varur::Size size, const PixelFunction& argb);
int MakeAlphaGraph(int width, const Pixels& pixels);
Pixels ReadGraph(int graph);

// Starts the library in software and then on `api`, and runs every filter and blend between all kinds of graphs.
// One line for each case whose results differ by more than rounding explains; empty if there is none.
std::string ListFilterDifferences(varur::GraphicsApi api, const std::function<void()>& configure = {});

// The same for the filters that only a device has and both back ends run, against arithmetic. Needs a RunningGraphics.
std::string ListDeviceOnlyFilterFaults();

}  // namespace test
