// Sends pixels from memory into a graph's textures. They are converted on the calling thread, which may be a loading
// one.
#pragma once

#include "media/d3d11/renderer.h"
#include "media/graphics/graph_transfer.h"

namespace varur::d3d11 {

// Mip levels that the image does not carry are made by halving. Blocks can only fill a whole texture.
bool UploadImageToGraph(Renderer& renderer, const GraphRecord& graph, const ImageTransfer& transfer);

}  // namespace varur::d3d11
