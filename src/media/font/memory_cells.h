// The glyph cells of software drawing: one byte for each pixel, which a table turns into the target's colours.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "media/base/buffer.h"
#include "media/font/edge_stamp.h"
#include "media/font/glyph_cells.h"
#include "media/raster/mem_img.h"

namespace varur {

// Pixel values of the screen's format, without its unused bits.
struct InkColors {
  MemImgFormat format = MemImgFormat::kXrgb8888;
  std::uint32_t text = 0;
  std::uint32_t edge = 0;
  // For a target that keeps alpha: what a glyph leaves uncovered is clear, and what it covers opaque.
  bool alpha = false;

  friend constexpr bool operator==(const InkColors&, const InkColors&) = default;
};

// For each byte of a cell, the pixel to store. An antialiased font's are pixels with alpha. That for 0 is like no
// other, or clear for a target with alpha.
using InkTable = std::array<std::uint32_t, 256>;

class MemoryCells final : public GlyphCells {
 public:
  // Null, with a log line, when memory runs out.
  static std::unique_ptr<MemoryCells> Make(const CellDesign& design);
  MemoryCells(const CellDesign& design, int count, TrackedBuffer<std::uint8_t> pixels);

  int Count() const override { return count_; }
  int Room() const override { return design_.side; }
  Shading GlyphShading() const override { return Shading::kCoarse; }
  void Write(int cell, const Coverage& glyph) override;

  // Rows are Room() apart.
  const std::uint8_t* Pixels(int cell) const { return pixels_.data() + CellBytes() * cell; }

  // Good until the next call.
  const InkTable& Ink(const InkColors& colors);

  // The cell's pixels through the table that Ink last gave, four bytes each, rows Room() pixels apart. Text drawn again
  // in the same colours, as a game draws its messages frame after frame, is then copied a row at a time rather than
  // looked up a pixel at a time. Null for a cache of many more pixels than usual, and when memory runs out: then the
  // table is all there is.
  const std::byte* InkedPixels(int cell);

 private:
  std::size_t CellBytes() const { return static_cast<std::size_t>(design_.side) * design_.side; }

  CellDesign design_;
  int count_;
  TrackedBuffer<std::uint8_t> pixels_;
  EdgeStamp stamp_;
  BytePlane edge_;

  // Games draw text a character at a time, mostly in the colours of the one before.
  std::optional<InkColors> inkColors_;
  InkTable ink_{};

  // Each cell through the table, made when it is first asked for: each table its own number, and each cell that of
  // the table that made its pixels, 0 for none.
  std::uint64_t inkNumber_ = 1;
  TrackedBuffer<std::uint64_t> inkedBy_;
  Buffer inked_;
  bool inkedRefused_ = false;
};

}  // namespace varur
