// The loads of graph_load.h that cut one image into cells.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "media/base/async_load.h"
#include "media/base/log.h"
#include "media/graphics/graph_build.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_transfer.h"
#include "media/graphics/reload_source.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

using Cells = std::vector<GraphRecord*>;

// Cells count along the rows from the top left; mirroring reverses only the columns. In a grid of
// 4 columns with 32 by 32 cells, index 5 is column 1 of row 1, at (32, 32); mirrored it is column
// 2, at (64, 32).
struct Division {
  Rect CellRect(std::size_t index) const {
    const int column = static_cast<int>(index) % grid.columns;
    const int row = static_cast<int>(index) / grid.columns;
    return Rect::At({(source->mirror ? grid.columns - 1 - column : column) * grid.cell.width, row * grid.cell.height},
                    grid.cell);
  }

  SharedSource source;
  CellGrid grid;
};

// Cells of no or negative size, or a grid beyond every image, would make views outside the image.
bool IsSensible(const CellGrid& grid) {
  // The product is taken in 64 bits, since two large ints could overflow before the comparison.
  // Passing this test also keeps the int products in RefillCells in range.
  const auto sensible = [](int cells, int side) {
    return cells > 0 && side > 0 && std::int64_t{cells} * side <= kMaxCoordinate;
  };
  return sensible(grid.columns, grid.cell.width) && sensible(grid.rows, grid.cell.height);
}

bool HoldsCells(const CellGrid& grid, std::size_t count) {
  return count > 0 && static_cast<std::int64_t>(count) <= std::int64_t{grid.columns} * grid.rows;
}

bool HasRoomFor(const CellGrid& grid, std::size_t count) { return IsSensible(grid) && HoldsCells(grid, count); }

int DeriveCells(const Cells& cells, const GraphRecord& whole, const Division& division) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Rect rect = division.CellRect(i);
    // Each cell is tested by itself, so the grid may overhang the image as long as the cells asked
    // for lie inside it.
    if (!whole.Bounds().Contains(rect)) {
      return AddLogTextFail(
          u"グラフィックの分割に失敗しました。分割後の総サイズが分割元の画像よりも大きい指定になってしまっています。 "
          u"in "
          u"CreateDividedGraphFromImage\n");
    }
    if (DeriveGraphChecked(*cells[i], whole, rect, ToFloat(rect.Origin()), ToFloat(rect.Extent())) < 0) {
      return AddLogTextFail(u"グラフィックの分割に失敗しました in CreateDividedGraphFromImage\n");
    }
  }
  return 0;
}

// `whole` holds the whole image while the cells are derived from it, and is deleted once they are.
int CreateDividedGraphFromImage(const Cells& cells, GraphRecord& whole, const LoadGraphSettings& settings,
                                const ImageWithAlpha& decoded, const Division& division) {
  // CreateDividedGraphsFromSettings tests only the sizes in the grid, so more cells than it holds
  // are found out here, once the image is decoded, and end as a failed load.
  if (!HoldsCells(division.grid, cells.size())) return -1;
  if (SetupGraphFromBaseImages(whole, settings, decoded.image, AlphaOf(decoded)) < 0) return -1;
  whole.reloadSource = division.source;
  if (DeriveCells(cells, whole, division) < 0) return -1;
  DeleteHandleObject(whole.Handle());
  return 0;
}

int RefillCells(const Cells& cells, const ImageWithAlpha& decoded, const Division& division) {
  const CellGrid& grid = division.grid;
  // Stricter than DeriveCells: the whole grid must fit in the new picture, even if fewer cells are
  // refilled. Testing it first means that too small a picture changes no cell.
  if (!decoded.image.Bounds().Contains(Rect{0, 0, grid.cell.width * grid.columns, grid.cell.height * grid.rows})) {
    return -1;
  }
  const bool useKey = division.source->useTransparentColor;
  const bool oneImage =
      std::ranges::all_of(cells, [&](const GraphRecord* cell) { return cell->image == cells[0]->image; });
  if (oneImage && TransferWholeImage(*cells[0], decoded.image, AlphaOf(decoded), useKey) < 0) return -1;

  for (std::size_t i = 0; i < cells.size(); ++i) {
    GraphRecord& cell = *cells[i];
    // Recorded for a shared image too, since the new grid or its mirroring can place a cell
    // elsewhere in the picture.
    cell.imageOrigin = division.CellRect(i).Origin();
    if (!oneImage &&
        TransferBaseImageToGraphAt(cell.Handle(), decoded.image, AlphaOf(decoded), cell.imageOrigin, useKey) < 0) {
      // The cells before this one keep their new pixels and source; nothing is rolled back.
      return -1;
    }
    cell.reloadSource = division.source;
  }
  return 0;
}

// `divide` gets the decoded image and must return exactly 0 to succeed. A failed decoding and a
// failed division both end as -1 and differ only in the logged message.
int DecodeAndDivide(const SharedSource& source, auto divide) {
  const auto decoded = DecodeSource(source);
  if (decoded && divide(*decoded) == 0) return 0;
  AddLogFormatU16(decoded ? u"画像ファイル %s の分割読み込みに失敗しました" : u"画像ファイル %s のロードに失敗しました",
                  source->path);
  return -1;
}

// All of them, or none.
Cells AllocateCells(const GraphCreateSettings& settings, std::size_t count) {
  Cells cells;
  while (cells.size() < count) {
    // The wanted handles count only if there is one for every cell. Three of them for four cells
    // are all ignored.
    const int wanted = settings.wantedHandles.size() >= count ? settings.wantedHandles[cells.size()] : kNoHandle;
    GraphRecord* const cell = AllocateGraph(settings, wanted);
    if (!cell) {
      for (const GraphRecord* const made : cells) DeleteHandleObject(made->Handle());
      return {};
    }
    cells.push_back(cell);
  }
  return cells;
}

}  // namespace

int CreateDividedGraphsFromImageInMemory(ImageFileBytes file, const CellGrid& grid, std::span<int> cells, bool mirror) {
  return CreateDividedGraphsFromSettings(InitLoadGraphSettings(), file, grid, cells, mirror, IsAsyncLoadEnabled());
}

int CreateDividedGraphsFromSettings(const LoadGraphSettings& settings, ImageFileBytes file, const CellGrid& grid,
                                    std::span<int> cells, bool mirror, bool async) {
  WaitWhileInactive();
  // Cleared first, so that no early return leaves old handles with the caller.
  std::ranges::fill(cells, kNoHandle);
  const Division division{SourceFromBytes(settings, file, mirror), grid};
  if (!division.source || cells.empty() || !IsSensible(grid)) return -1;
  const Cells records = AllocateCells(settings.create, cells.size());
  if (records.empty()) return -1;
  // The shorter overload would claim settings.wantedHandle for this temporary graph.
  GraphRecord* const whole = AllocateGraph(settings.create, kNoHandle);
  if (!whole) {
    for (const GraphRecord* const cell : records) DeleteHandleObject(cell->Handle());
    return -1;
  }

  // Handed out before the load starts, because an asynchronous one may end after this call.
  std::ranges::transform(records, cells.begin(), &GraphRecord::Handle);
  // The whole image's load ends first, so it is gone by the time a cell counts as loaded.
  std::vector<int> handles{whole->Handle()};
  handles.insert(handles.end(), cells.begin(), cells.end());
  // Captured by value, since a queued load outlives this call's variables.
  const auto load = [records, whole, settings, division] {
    return DecodeAndDivide(division.source, [&](const ImageWithAlpha& decoded) {
      return CreateDividedGraphFromImage(records, *whole, settings, decoded, division);
    });
  };
  if (LoadHandles(handles, async, load) >= 0) return 0;
  std::ranges::fill(cells, kNoHandle);
  return -1;
}

int RefillDividedGraphs(ImageFileBytes file, const CellGrid& grid, std::span<const int> cells, bool mirror) {
  WaitWhileInactive();
  const Division division{SourceFromBytes(InitLoadGraphSettings(), file, mirror), grid};
  // Unlike the creating call, this one tests the number of cells before anything is queued, so a
  // bad count fails the call itself.
  if (!division.source || !HasRoomFor(grid, cells.size())) return -1;
  Cells records;
  for (const int cell : cells) {
    // Any answer but 0 refuses the cell. A failed lookup leaves a null in `records`, but the list
    // is dropped with the return, before a graph has been touched.
    if (IsHandleAsyncLoading(cell) != 0 || !records.emplace_back(LookupGraphRecord(cell))) return -1;
  }
  return RunRefill(cells, [records, division] {
    return DecodeAndDivide(division.source,
                           [&](const ImageWithAlpha& decoded) { return RefillCells(records, decoded, division); });
  });
}

}  // namespace varur
