/*
 * Keeps loaded images in entries_ and maps each file name to its index there. LoadGraphic answers
 * from the map, or reads, decodes and appends. ReLoadGraphic refills or replaces entries in place,
 * so ids and pointers handed out earlier stay good. FreeAllGraphics empties both containers and
 * moves generation_ on, which is what makes old ids stop matching.
 */
#include "runtime/presentation/screen/graphic_cache.h"

#include <utility>

#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/io/files.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

using varur::OwnedHandle;

void ReportUnreadable(std::string_view fileName) {
  if (IsMovieFileName(fileName)) {
    ShowErrorWindow(GetMessageText("■LoadGraphic error:動画ファイルは読み込めません"), fileName);
  } else {
    ShowErrorWindow(
        GetMessageText("【アクセスエラー】ファイルにアクセスできませんでした。 "),
        GetMessageText("WindowsVistaの場合「管理者として実行」でゲームを起動することで問題が解消されます。"), fileName);
  }
}

OwnedHandle MakeGraph(const varur::Buffer& file) {
  return OwnedHandle(varur::CreateGraphFromImageInMemory({file.Span()}));
}

CellCounts CountCells(const CellLayout& layout, int graph) {
  const auto* cell = std::get_if<varur::Size>(&layout);
  if (!cell) return std::get<CellCounts>(layout);
  // Keeps the divisions below from dividing by zero. A 96 by 64 image with cells of 32 by 32 gives
  // 3 across and 2 down; an image narrower than one cell gives 0 across, and so no cells.
  if (cell->width <= 0 || cell->height <= 0) return {0, 0};
  const varur::Size image = varur::QueryGraphDimensions(graph).value_or(varur::Size{});
  return {image.width / cell->width, image.height / cell->height};
}

}  // namespace

void ReportMissingImage(std::string_view location) {
  ShowErrorWindow(GetMessageText("■LoadGraphic error:以下のファイルが見つかりません"), location,
                  GetMessageText("ファイル読み込みエラー　※このままプレイを続行すると強制終了の恐れがあります"));
}

GraphicId GraphicCache::LoadGraphic(std::string_view fileName, CellLayout layout) {
  // A known name returns before the file is touched, and its `layout` is ignored.
  if (const auto known = indexByName_.find(fileName); known != indexByName_.end()) return {known->second, generation_};
  if (fileName.empty()) return {};
  const auto path = ResolveGamePath(fileName, PathUse::kAsset);
  if (!path) return {};

  const auto file = varur::ReadWholeFile(Utf8ToWide(*path));
  if (!file) {
    ReportMissingImage(FormatMessageText("■エラー:「%s」が見つかりません\n", fileName));
    return {};
  }
  OwnedHandle whole = MakeGraph(*file);
  if (!whole) {
    ReportUnreadable(fileName);
    return {};
  }

  const CellCounts counts = CountCells(layout, whole.Get());
  // The size before appending is the new entry's index. It stays right because entries are never
  // removed singly, and appending to a deque leaves pointers to the older ones valid.
  const int index = static_cast<int>(entries_.size());
  entries_.emplace_back(std::move(whole), counts);
  indexByName_.emplace(fileName, index);
  return {index, generation_};
}

const DividedGraphic* GraphicCache::Find(std::string_view fileName) const {
  const auto found = indexByName_.find(fileName);
  return found == indexByName_.end() ? nullptr : &entries_[found->second];
}

bool GraphicCache::ReLoadGraphic(ReloadMode mode) {
  // By a copy of the names: while the error window is open, the game may be reset and the cache emptied.
  bool complete = true;
  // `&=` does not short-circuit, so the remaining files are reloaded even after one has failed.
  for (const std::string& fileName : FileNames()) complete &= Reload(fileName, mode);
  return complete;
}

bool GraphicCache::Reload(const std::string& fileName, ReloadMode mode) {
  // Looked up afresh for each name, since the cache may have been emptied since the names were
  // copied. A name no longer held counts as a failure.
  const auto found = indexByName_.find(fileName);
  const auto path = TryResolveGamePath(fileName, PathUse::kAsset);
  if (found == indexByName_.end() || !path) return false;

  const auto file = varur::ReadWholeFile(Utf8ToWide(*path));
  if (!file) {
    ShowErrorWindow(FormatMessageText("■ReLoadGraphic error:ファイル %s が見つかりません\n%s", *path, fileName),
                    GetMessageText("ファイル読み込みエラー"));
    return false;
  }

  // A graph that cannot be refilled, because it is gone or the file has another size now, is made anew.
  DividedGraphic& entry = entries_[found->second];
  // A refill keeps the graph's handle, and with it the cells derived from it. In kRebuild the test
  // stops at the mode and the old handle is not used.
  if (mode == ReloadMode::kRefill && varur::RefillGraphFromMemImage({file->Span()}, entry.Whole()) == 0) return true;
  OwnedHandle whole = MakeGraph(*file);
  if (!whole) {
    ReportUnreadable(fileName);
    return false;
  }
  // The counts are kept, not the cell size: 3 cells across a 96 pixel image are 32 wide, and 40
  // once the file is 120 wide. If decoding failed above, the old entry stays as it was.
  entry = DividedGraphic(std::move(whole), entry.Counts());
  return true;
}

void GraphicCache::FreeAllGraphics() {
  indexByName_.clear();
  entries_.clear();
  // Without this, an id with index 0 from before would find whichever image is loaded first
  // afterwards.
  ++generation_;
}

std::vector<std::string> GraphicCache::FileNames() const {
  std::vector<std::string> names;
  names.reserve(indexByName_.size());
  for (const auto& [name, index] : indexByName_) names.push_back(name);
  return names;
}

}  // namespace kest
