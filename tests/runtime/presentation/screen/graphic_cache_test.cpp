/*
 * Loads small numbered image sheets through the graphic cache and checks the cells, ids and error
 * windows that come out. The fixture writes the same 3 x 2 sheet of 32-pixel cells under three
 * names before each test, and a cell's colour tells its number. Tests then delete or overwrite
 * those files between calls, which separates a picture kept in the cache from one read again.
 */
#include "runtime/presentation/screen/graphic_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "media/graphics/graph.h"
#include "media/graphics/screen.h"
#include "support/map_stage/map_stage.h"

namespace kest {
namespace {

using test::CellColor;
using varur::Size;

class GraphicCacheTest : public testing::Test {
 protected:
  GraphicCacheTest() {
    for (const char* name : {"a.png", "b.png", "c.png"}) test::WriteNumberedImage(name, {3, 2}, {32, 32});
  }

  static std::uint32_t ColorOf(int graph) { return test::DrawnPicture(graph).At(0, 0); }

  test::ScopedProcessState process;
  test::RunningGraphics library;
  test::ErrorRecorder errors;
  GraphicCache cache;
};

TEST_F(GraphicCacheTest, CutsCellsAndTheFirstLoadWins) {
  const GraphicId id = cache.LoadGraphic("a.png", CellCounts{3, 2});
  const DividedGraphic& image = *cache.Find(id);
  ASSERT_EQ(image.CellCount(), 6);
  for (int cell = 0; cell < 6; ++cell) EXPECT_EQ(ColorOf(image.Cell(cell)), CellColor(cell));
  EXPECT_EQ(image.Cell(6), -1);

  // With the file gone, the same object can only come from the cache, although this request names
  // no cell counts.
  std::filesystem::remove("Data/a.png");
  EXPECT_EQ(cache.Find(cache.LoadGraphic("a.png")), &image);
  // The 96 x 64 sheet has room for two whole 40-pixel columns and one row, so a cell is 96 / 2 =
  // 48 by 64 / 1 = 64.
  EXPECT_EQ(varur::QueryGraphDimensions(cache.Find(cache.LoadGraphic("b.png", Size{40, 40}))->Cell(1)), (Size{48, 64}));
  EXPECT_EQ(cache.Find(cache.LoadGraphic("c.png", CellCounts{1, 2'000'000'000}))->CellCount(), 0);
  EXPECT_EQ(errors.Text(), "");

  cache.FreeAllGraphics();
  EXPECT_EQ(varur::GetGraphHandleCount(), 0);
  // Fills the cache again, so that the old id would be caught if it matched a new entry.
  cache.LoadGraphic("b.png");
  EXPECT_EQ(cache.Find(id), nullptr);
}

TEST_F(GraphicCacheTest, ReportsWhatItCannotLoad) {
  test::WriteText("Data/junk.png", "junk");
  // The same four bytes as junk.png, so the different message must come from the name, whose
  // extension is in mixed case.
  test::WriteText("Data/MOVIE.Mp4", "junk");
  std::filesystem::copy("Data/a.png", "outside.png");
  const std::pair<const char*, std::string_view> cases[] = {
      {"gone.png", GetMessageText("■LoadGraphic error:以下のファイルが見つかりません")},
      {"junk.png", GetMessageText("【アクセスエラー】ファイルにアクセスできませんでした。 ")},
      {"MOVIE.Mp4", GetMessageText("■LoadGraphic error:動画ファイルは読み込めません")},
      {"../outside.png", *PathRefusal("..", PathUse::kAsset)},
  };
  for (const auto& [name, message] : cases) {
    errors.windows.clear();
    EXPECT_FALSE(cache.LoadGraphic(name));
    ASSERT_EQ(errors.windows.size(), 1U) << name;
    EXPECT_EQ(errors.windows[0].message, message);
  }
  EXPECT_TRUE(cache.FileNames().empty());

  errors.windows.clear();
  EXPECT_FALSE(cache.LoadGraphic(""));
  for (const char* name : {"", "gone.png", "../outside.png"}) {
    EXPECT_FALSE(LoadDividedGraphic(name, {}, IfImageMissing::kStaySilent));
  }
  EXPECT_EQ(errors.Text(), "");
  EXPECT_FALSE(LoadDividedGraphic("gone.png", {}, IfImageMissing::kReport));
  // Silence covers a missing file, but not one that exists and cannot be read, hence the second
  // window.
  EXPECT_FALSE(LoadDividedGraphic("junk.png", {}, IfImageMissing::kStaySilent));
  EXPECT_EQ(errors.windows.size(), 2U);
}

TEST_F(GraphicCacheTest, DividedGraphicsBelongToTheCaller) {
  for (const bool testPlay : {false, true}) {
    SetGameProfile({.testPlayMode = testPlay});
    // The graphic is a temporary that dies with this statement, so its handles must be gone at the
    // count below.
    EXPECT_EQ(ColorOf(LoadDividedGraphic("a.png", {3, 2}, IfImageMissing::kReport)->Cell(4)), CellColor(4));
    EXPECT_EQ(varur::GetGraphHandleCount(), 0);
  }
}

TEST_F(GraphicCacheTest, RefillsInPlace) {
  const DividedGraphic& image = *cache.Find(cache.LoadGraphic("a.png", CellCounts{3, 2}));
  // This handle from before the refill must show the new colours, so the refill has to write into
  // the existing graphs.
  const int cell = image.Cell(5);
  test::WriteNumberedImage("a.png", {3, 2}, {32, 32}, 0x11);
  EXPECT_TRUE(cache.ReLoadGraphic(ReloadMode::kRefill));
  EXPECT_EQ(ColorOf(cell), CellColor(5, 0x11));
}

TEST_F(GraphicCacheTest, RebuildsAfterAModeChangeAndGoesOnPastFailures) {
  cache.LoadGraphic("a.png");
  cache.LoadGraphic("b.png");
  const GraphicId last = cache.LoadGraphic("c.png", CellCounts{3, 2});
  std::filesystem::remove("Data/a.png");
  test::WriteText("Data/b.png", "junk");

  ASSERT_EQ(varur::ReapplyScreenMode(), 0);
  EXPECT_EQ(cache.Find(last)->Whole(), -1) << "the old number may be someone else's now";
  EXPECT_FALSE(cache.ReLoadGraphic(ReloadMode::kRebuild));
  EXPECT_EQ(errors.windows.size(), 2U);
  EXPECT_EQ(ColorOf(cache.Find(last)->Cell(5)), CellColor(5));
}

}  // namespace
}  // namespace kest
