/*
 * Turns an image file into one graph and derives a further graph from it for each cell.
 * LoadDividedGraphic resolves the name, opens the file, decodes it and hands the graph to the
 * constructor, which asks for its size and cuts it row by row. A step that fails ends the load
 * with no value.
 */
#include "runtime/presentation/screen/divided_graphic.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/io/files.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"

namespace kest {

int DecodeImageFile(const std::string& path, varur::Stream& file) {
  // Outside test play, and for movies in either mode, the loader works from the path and the open
  // stream goes unread.
  if (!TestPlayMode() || IsMovieFileName(path)) return varur::LoadImageToGraph(path);
  const auto bytes = varur::ReadToEnd(file);
  return bytes ? varur::CreateGraphFromImageInMemory({bytes->Span()}) : varur::kNoHandle;
}

// Members are initialised in the order the class declares them, so whole_ must stay declared
// before size_, whose query goes through Whole().
DividedGraphic::DividedGraphic(varur::OwnedHandle whole, CellCounts counts)
    : whole_(std::move(whole)), counts_(counts), size_(varur::QueryGraphDimensions(Whole()).value_or(varur::Size{})) {
  const varur::Size cell = CellSize();
  if (cell.width == 0 || cell.height == 0) return;
  cells_.reserve(static_cast<std::size_t>(counts.across) * counts.down);
  for (int row = 0; row < counts.down; ++row) {
    for (int column = 0; column < counts.across; ++column) {
      const varur::Rect rect = varur::Rect::At({column * cell.width, row * cell.height}, cell);
      // Cells are added row by row, so with 4 across, row 1, column 2 becomes index 6, which is
      // how Cell counts.
      cells_.emplace_back(varur::DeriveGraphFromRect(rect, Whole()));
    }
  }
}

varur::Size DividedGraphic::CellSize() const {
  if (counts_.across <= 0 || counts_.down <= 0) return {};
  // The division rounds down: 100 pixels cut into 3 give cells of 33, and the last pixel belongs
  // to none. With 200 across it gives 0, and the constructor makes no cells.
  return {size_.width / counts_.across, size_.height / counts_.down};
}

std::optional<DividedGraphic> LoadDividedGraphic(std::string_view fileName, CellCounts counts,
                                                 IfImageMissing ifMissing) {
  if (fileName.empty()) return std::nullopt;
  const bool reports = ifMissing == IfImageMissing::kReport;
  const auto path = (reports ? ResolveGamePath : TryResolveGamePath)(fileName, PathUse::kAsset);
  if (!path) return std::nullopt;

  // The file is opened even where decoding uses only the path, which keeps a file that cannot be
  // opened apart from one that cannot be decoded.
  const auto file = varur::OpenStreamByPath(Utf8ToWide(*path));
  if (!file) {
    if (reports) {
      ShowErrorWindow(
          FormatMessageText("■ファイル %s (分割 %d,%d)が見つかりません\n", *path, counts.across, counts.down),
          GetMessageText("ファイル読み込みエラー"));
    }
    return std::nullopt;
  }

  varur::OwnedHandle whole(DecodeImageFile(*path, *file));
  if (!whole) {
    ShowErrorWindow(FormatMessageText("【ERROR】 ファイル[ %s ]が正常に読み込めませんでした。", fileName), {},
                    GetErrorLocationText());
    return std::nullopt;
  }
  return DividedGraphic(std::move(whole), counts);
}

bool IsMovieFileName(std::string_view fileName) {
  static constexpr std::array<std::string_view, 4> kExtensions = {".avi", ".mp4", ".mpg", ".ogv"};
  // Lowered first, so that "A.MP4" matches too.
  const std::string name = ToLowerAscii(fileName);
  return std::ranges::any_of(kExtensions, [&](std::string_view extension) { return name.ends_with(extension); });
}

}  // namespace kest
