// Copies pixels from memory into graphs. Loading threads may do so for the graphs that they load.
#pragma once

#include <vector>

#include "media/base/geometry.h"
#include "media/graphics/graph_record.h"
#include "media/image/base_image.h"

namespace varur {

struct ImageTransfer {
  const BaseImage* image = nullptr;
  const BaseImage* alpha = nullptr;  // optional, of the same size
  Rect source;
  Point to;
  bool redAsAlpha = false;           // for blend graphs
  bool useTransparentColor = false;  // pixels of the graph's transparent colour lose their alpha
  bool wholeImage = false;           // `to` is a point of the shared image, not of the graph
};

// What lies outside the image or the graph is left out. An empty rectangle is no error; one that leaves nothing is.
int TransferBaseImageToGraph(int graph, ImageTransfer transfer);

// These two also note where the graph lies in the image, for a later restore. In the second, the image's point `origin`
// lands on the graph's top-left corner.
int TransferBaseImageRectToGraph(int graph, const BaseImage& image, const BaseImage* alpha, const Rect& source,
                                 Point to, bool useTransparentColor);
int TransferBaseImageToGraphAt(int graph, const BaseImage& image, const BaseImage* alpha, Point origin,
                               bool useTransparentColor);

// Fills all of the image that the graph shares with others.
int TransferWholeImage(const GraphRecord& graph, const BaseImage& image, const BaseImage* alpha,
                       bool useTransparentColor);

// Under the current load settings. The second keeps a copy of the image to restore the graph from.
int TransferImageRectToGraph(int graph, const BaseImage& image, const BaseImage* alpha, const Rect& source, Point to);
int TransferImageToGraph(int graph, const BaseImage& image, const BaseImage* alpha, Point origin = {});

struct PieceUpload {
  TexturePiece* piece = nullptr;
  Rect texture;  // where in the piece's texture
  Rect source;   // from where in the transfer's image
};

// For the back ends: the share of each texture that a transfer touches. For a block-compressed image every edge is
// taken up to a multiple of 4.
std::vector<PieceUpload> SplitTransferAcrossPieces(const GraphRecord& graph, const ImageTransfer& transfer);

}  // namespace varur
