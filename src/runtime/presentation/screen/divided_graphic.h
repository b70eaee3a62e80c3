// An image file of the game as a graph, cut into equal cells that share its pixels.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/base/geometry.h"
#include "media/base/owned_handle.h"

namespace varur {
class Stream;
}

namespace kest {

struct CellCounts {
  int across = 1;
  int down = 1;

  friend constexpr bool operator==(CellCounts, CellCounts) = default;
};

class DividedGraphic {
 public:
  DividedGraphic() = default;
  // Counts of 0 or less, or above the image's size in pixels, give no cells.
  DividedGraphic(varur::OwnedHandle whole, CellCounts counts);

  int Whole() const { return whole_.Get(); }
  // Counted from 0, row by row. -1 for a cell that is not there, which the drawing calls pass over.
  int Cell(int index) const { return index >= 0 && index < CellCount() ? cells_[index].Get() : varur::kNoHandle; }
  int CellCount() const { return static_cast<int>(cells_.size()); }

  CellCounts Counts() const { return counts_; }
  varur::Size ImageSize() const { return size_; }
  varur::Size CellSize() const;

 private:
  varur::OwnedHandle whole_;
  std::vector<varur::OwnedHandle> cells_;
  CellCounts counts_{0, 0};
  varur::Size size_;
};

enum class IfImageMissing { kStaySilent, kReport };

// Loads an image for the caller alone, named from the data folder. A file that is no image is always reported.
std::optional<DividedGraphic> LoadDividedGraphic(std::string_view fileName, CellCounts counts,
                                                 IfImageMissing ifMissing);

// A graph of the open file at `path`, or -1. Test play reads an image whole, which leaves its file free for the author
// to change.
int DecodeImageFile(const std::string& path, varur::Stream& file);

bool IsMovieFileName(std::string_view fileName);

}  // namespace kest
