// Where a glyph cache keeps its pixels: in equal square cells, numbered from 0.
#pragma once

#include "media/base/tracked.h"
#include "media/font/coverage.h"

namespace varur {

inline constexpr int kMaxGlyphCells = 2024;

struct CellDesign {
  int side = 0;
  FontType type = FontType::kNormal;
  int edgeSize = 0;
  int wantedCount = 0;  // 0 chooses by the side
};

class GlyphCells : public TrackedObject {
 public:
  virtual ~GlyphCells() = default;

  virtual int Count() const = 0;
  // The side of the largest glyph that a cell holds, with its edge.
  virtual int Room() const = 0;
  virtual Shading GlyphShading() const = 0;

  // Replaces what the cell holds by the glyph and its edge, which must fit.
  virtual void Write(int cell, const Coverage& glyph) = 0;
  // After the last write of a batch.
  virtual void Flush() {}
};

}  // namespace varur
