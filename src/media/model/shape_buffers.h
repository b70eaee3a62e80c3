// A Model's own vertex buffers for the lists of its shape-target meshes, and the blend of its shape rates into them.
#pragma once

#include <cstddef>
#include <span>

namespace varur {

// Makes what is missing, so that a repeated call makes nothing twice. -1 while the model system is not started, for
// an invalid handle and, where the device reports it, for a failed creation.
int SetupModelShapeVertexBuffers(int model, bool async);

// Blends the rates of the frames whose shapes changed and writes their lists anew. 0 when nothing was due.
int RefreshModelShapeVertexBuffers(int model);

// The reused block that a list's vertices are assembled in before an upload; it only grows.
int SetupModelWorkBuffer(int size);
std::span<std::byte> ModelWorkBuffer();
void FreeModelWorkBuffer();

}  // namespace varur
