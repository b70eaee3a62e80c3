// The argument of an image code: a file name, which a tag may precede to show only a part of the image.
//
//   <CUT/X0-32/Y16-48>face.png   a rectangle
//   <DIV/X4/Y2/5>faces.png       the fifth of 4 x 2 cells
//   <ANIME/X4/Y2/10>fire.png     each cell in turn, for 10 frames
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "media/base/geometry.h"

namespace kest {

class InlineImageName {
 public:
  // What is not a complete tag belongs to the file name.
  explicit InlineImageName(std::string_view argument);

  const std::string& File() const { return file_; }

  // Inside the image, and perhaps empty.
  varur::Rect ShownPart(varur::Size image, int frameCounter) const;

 private:
  enum class Part { kWhole, kRectangle, kCell, kAnimatedCell };

  Part part_ = Part::kWhole;
  std::array<int, 4> numbers_{};  // In the tag's order.
  std::string file_;
};

}  // namespace kest
