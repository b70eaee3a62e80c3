// The tests that every Direct3D back end must pass. A back end's test program takes them in with
//
//   INSTANTIATE_TEST_SUITE_P(On, DeviceSuite, testing::Values(GraphicsApi::kDirect3D11), NameOfApi);
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "media/graphics/device_handles.h"
#include "support/drawing/drawing.h"

namespace test {

class DeviceSuite : public testing::TestWithParam<varur::GraphicsApi> {};

std::string NameOfApi(const testing::TestParamInfo<varur::GraphicsApi>& info);

// Nothing in the library makes these yet, so the records are filled in by hand.
const varur::ShadowMapRecord& MakeBufferAndShadowMap();

// Draws a graph in 2D with the shadow map in the middle one of the three slots in use, then leaves the slots empty.
void DrawWithShadowMapInMiddleSlot(const varur::ShadowMapRecord& map);

}  // namespace test
