// The glyph cells of hardware drawing: white pixels with the glyph in their alpha, mirrored from an image into a
// texture. For a font with an edge both are twice as wide, with the bodies on the left and the edges on the right.
#pragma once

#include <memory>

#include "media/font/edge_stamp.h"
#include "media/font/glyph_cells.h"
#include "media/graphics/coordinates.h"
#include "media/image/base_image.h"

namespace varur {

// Cells are numbered down the columns.
struct CellSheet {
  Size size;  // of the bodies
  int count = 0;
};

// The smallest sheet with the wanted number of cells or, if none is named, with most of a screenful. It has no cells
// when one is larger than the device's textures.
CellSheet PlanCellSheet(const CellDesign& design, int maxTextureSize, Size screen);

class TextureCells final : public GlyphCells {
 public:
  // Clear pixels above and left of each glyph, so that filtering draws in nothing of the neighbours.
  static constexpr int kBorder = 1;

  enum class Layer { kEdge, kBody };

  // Null, with a log line, when memory runs out. There is no texture yet.
  static std::unique_ptr<TextureCells> Make(const CellDesign& design, const CellSheet& sheet);
  TextureCells(const CellDesign& design, const CellSheet& sheet, BaseImage image);
  TextureCells(const TextureCells&) = delete;
  TextureCells& operator=(const TextureCells&) = delete;
  ~TextureCells() override;

  int Count() const override { return sheet_.count; }
  int Room() const override { return design_.side - kBorder; }
  Shading GlyphShading() const override { return Shading::kFine; }
  void Write(int cell, const Coverage& glyph) override;
  void Flush() override;

  // The texture is a graph, and so may be deleted by anyone. A new one is empty.
  bool HasTexture() const { return texture_ != kNoHandle && (edgeView_ != kNoHandle || !HasEdge(design_.type)); }
  bool CreateTexture();

  const BaseImage& Image() const { return image_; }
  int Graph(Layer layer) const { return layer == Layer::kEdge ? edgeView_ : texture_; }
  // Where a glyph's pixels are in the graph of either layer.
  Rect Source(const Glyph& glyph) const;
  // A rectangle of a layer as coordinates of the whole texture.
  RectF TextureCoordinates(const Rect& source, Layer layer) const;

 private:
  Rect CellRect(int cell) const;
  Point LayerOrigin(Layer layer) const { return {layer == Layer::kEdge ? sheet_.size.width : 0, 0}; }
  void Paint(Point at, Size size, FullCoverage full, auto levelAt);
  void WriteWithEdge(const Rect& cell, const Coverage& glyph);
  void DeleteTexture();

  CellDesign design_;
  CellSheet sheet_;
  BaseImage image_;
  EdgeStamp stamp_;
  BytePlane edge_;
  Rect dirty_;

  int texture_ = kNoHandle;
  int edgeView_ = kNoHandle;
  SizeF textureSize_;
};

}  // namespace varur
