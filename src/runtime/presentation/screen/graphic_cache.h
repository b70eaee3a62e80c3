// The images that the map and the texts show, each read once and kept under its file name.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/presentation/screen/divided_graphic.h"

namespace kest {

// What users keep instead of handles, which a change of screen mode replaces. It finds nothing once the cache has
// been emptied.
struct GraphicId {
  int index = -1;
  unsigned generation = 0;

  explicit operator bool() const { return index >= 0; }
};

// How many cells there are, or how large one is.
using CellLayout = std::variant<CellCounts, varur::Size>;

enum class ReloadMode {
  kRefill,   // The graphs are still there but have lost their pixels.
  kRebuild,  // They are gone.
};

class GraphicCache {
 public:
  // `fileName` is relative to the data folder. The first load of a name decides its cells. An empty name gives no id,
  // and so does a failure, which is reported each time.
  GraphicId LoadGraphic(std::string_view fileName, CellLayout layout = CellCounts{});

  // Null when there is no such image. The pointer lasts until the cache is emptied.
  const DividedGraphic* Find(GraphicId id) const {
    return id.generation == generation_ && static_cast<std::size_t>(id.index) < entries_.size() ? &entries_[id.index]
                                                                                                : nullptr;
  }
  const DividedGraphic* Find(std::string_view fileName) const;

  // Reads every file again. False if any failed; each failure is reported.
  bool ReLoadGraphic(ReloadMode mode);
  void FreeAllGraphics();

  // In byte order.
  std::vector<std::string> FileNames() const;

 private:
  bool Reload(const std::string& fileName, ReloadMode mode);

  std::map<std::string, int, std::less<>> indexByName_;
  std::deque<DividedGraphic> entries_;
  unsigned generation_ = 0;
};

// Tells the player that an image which the game asked for is not there.
void ReportMissingImage(std::string_view location);

}  // namespace kest
