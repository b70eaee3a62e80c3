// Packs the triangle lists of a base into as few device vertex and index buffers as their limits allow, one chain of
// buffers per vertex kind, and records in each list where its vertices and indices lie.
#pragma once

#include "media/model/model_device.h"
#include "media/model/model_records.h"

namespace varur {

// A list that would bring a buffer to these counts starts the next buffer of its kind.
inline constexpr int kModelBufferVertexLimit = 0x60000;
inline constexpr int kModelBufferIndexLimit = 0xC0000;

// 0 also when already set up, or when the device keeps models in system memory; -1 for an invalid handle or a failed
// creation, after which nothing is left. Then the shape buffers of the base's Models are made.
int SetupModelBaseVertexBuffers(int base, int argument, bool async);

// The placement alone, for a device of the layout: fills `base.buffers` with records that have counts and strides but
// no device objects, and each list's place in them.
void PlaceModelTriangleLists(ModelLayout layout, ModelBaseRecord& base);

}  // namespace varur
