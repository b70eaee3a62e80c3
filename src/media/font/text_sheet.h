// The graph through which a device draws the text of a memory cache. A font falls back to a memory cache when its
// texture cannot be made; on a device its text is then written into this sheet a piece at a time, and each piece drawn
// as a graph. All fonts share the one sheet, which is made when it is first needed.
#pragma once

#include <memory>

#include "media/base/tracked.h"
#include "media/font/text_layout.h"
#include "media/graphics/coordinates.h"
#include "media/raster/mem_img.h"

namespace varur {

class TextSheet : public TrackedObject {
 public:
  // A clear pixel all round each piece, which filtering reads.
  static constexpr int kBorder = 1;

  // The sheet, made anew if its graph has been deleted. Null when it cannot be made, with a log line the first time.
  static TextSheet* Get();
  // With the font system.
  static void Release();

  TextSheet(int graph, MemImg image);
  TextSheet(const TextSheet&) = delete;
  TextSheet& operator=(const TextSheet&) = delete;
  ~TextSheet();

  int Graph() const { return graph_; }
  // The side of the largest piece.
  int Room() const { return image_.Width() - 2 * kBorder; }

  // Writes `area` of the text with its border (as laid out for a device, see WriteMemoryTextBlock) and sends it to
  // the graph. Returns where in the graph the area now lies.
  Rect Write(const TextLayout& layout, const TextColors& colors, const Rect& area);
  // A rectangle of the graph as coordinates of its texture.
  RectF TextureCoordinates(const Rect& source) const;

 private:
  int graph_;
  MemImg image_;
  SizeF textureSize_;
};

}  // namespace varur
