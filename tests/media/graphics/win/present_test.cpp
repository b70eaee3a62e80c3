// Software drawing as it reaches a real window.
#include <gtest/gtest.h>
#include <windows.h>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_transfer.h"
#include "media/graphics/screen.h"
#include "media/graphics/vertical_blank.h"
#include "media/graphics/win/bitmap.h"
#include "media/window/window.h"
#include "support/drawing/drawing.h"
#include "support/harness/win/host.h"

namespace varur {
namespace {

void DrawQuarters() {
  const int graph = CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
  DrawGraphStretched(Rect::At({}, GetScreenSizeOrDefault()), graph, false);
}

// Waits for the quarters to fill `area` of the window, corner to corner.
bool WindowShowsQuarters(const Rect& area, std::string_view name, bool flip = true) {
  // Each try flips again and takes a fresh screenshot. With `flip` false nothing but the drawing
  // itself can bring the picture to the window.
  return test::PumpUntil([&] {
    if (flip) FlipScreen();
    const test::Screenshot shot = test::TakeScreenshot(GetMainWindow(), name);
    // A point outside the screenshot counts as not shown instead of being read, so a window that
    // is still too small just fails this try.
    const auto shows = [&](int x, int y, std::uint32_t rgb) {
      return x < shot.width && y < shot.height && test::ColorDistance(shot.At(x, y), rgb) < 8;
    };
    // The right and bottom edges are exclusive. For {0, 0, 321, 200} the corners read are (0, 0),
    // (320, 0), (0, 199) and (320, 199), so a picture one pixel too small or shifted by one is
    // noticed.
    return shows(area.left, area.top, 0xFF0000) && shows(area.right - 1, area.top, 0x00FF00) &&
           shows(area.left, area.bottom - 1, 0x0000FF) && shows(area.right - 1, area.bottom - 1, 0xFFFFFF);
  });
}

TEST(Present, CopiesTheScreenAtEitherDepthAndAnyScale) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, {321, 200}, [] { SetVSyncWaitOnFlip(true); });
  EXPECT_TRUE(HasVerticalBlankWaits());
  DrawQuarters();
  EXPECT_TRUE(WindowShowsQuarters({0, 0, 321, 200}, "present_32bit"));

  SetWindowExtendRate(2);
  // A 16-bit row of 301 pixels takes 602 bytes, which is not a multiple of four, the row alignment
  // of Windows bitmaps. The extend rate of 2 turns 301 x 180 into the 602 x 360 checked below.
  ASSERT_EQ(ChangeScreenGraphMode({301, 180}, 16), 0);
  SetDrawTargetScreen(kBackScreen);
  DrawQuarters();
  EXPECT_TRUE(WindowShowsQuarters({0, 0, 602, 360}, "present_16bit_doubled"));
}

TEST(Present, ShowsTheFrontScreenWithoutAFlip) {
  const test::RunningGraphics graphics;
  // The picture is drawn once and no flip follows, so the window has to be active before drawing
  // starts.
  ASSERT_TRUE(test::PumpUntil(IsWindowActive));
  SetDrawTargetScreen(kFrontScreen);
  DrawQuarters();
  EXPECT_TRUE(WindowShowsQuarters(Rect::At({}, test::kDrawingScreen), "present_front", false));
}

TEST(Present, ScalesTheScreenOntoTheDisplayInFullScreen) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, {200, 200});
  const Size desktop{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  ASSERT_EQ(GetDisplayInUse()->desktop.size, desktop);
  ASSERT_GT(GetDisplayModeCount(GetDisplayIndexInUse()), 0);

  ASSERT_EQ(SetWindowedMode(false), 0);
  DrawQuarters();
  // The square screen is scaled to the full height of the display and centred. On a 1920 x 1080
  // desktop that is 1080 x 1080 starting at x = 420. The sum expects a display at least as wide as
  // it is high.
  const Rect square = Rect::At({(desktop.width - desktop.height) / 2, 0}, {desktop.height, desktop.height});
  EXPECT_TRUE(WindowShowsQuarters(square, "present_full_screen"));
}

// Shrunk, the picture leaves columns out rather than merging each pair into one: of two screens whose columns alternate
// between white and black in opposite phases, one comes out white and the other black.
TEST(Present, ShrinksThePictureByLeavingColumnsOut) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, {64, 64});
  SetWindowExtendRate(0.5);
  const auto shows = [](std::uint32_t rgb, std::string_view name) {
    return test::PumpUntil(
        [&] {
          FlipScreen();
          const test::Screenshot shot = test::TakeScreenshot(GetMainWindow(), name);
          // At half size 64 x 64 becomes 32 x 32, so all three points lie inside it, at even and
          // odd columns. Merged pairs would come out near 127, far outside the tolerance around
          // white or black.
          for (const Point at : {Point{4, 4}, Point{5, 9}, Point{26, 27}}) {
            if (at.x >= shot.width || at.y >= shot.height || test::ColorDistance(shot.At(at.x, at.y), rgb) >= 8)
              return false;
          }
          return true;
        },
        std::chrono::seconds(5));
  };
  const auto drawColumns = [](int blackPhase) {
    for (int x = 0; x < 64; ++x) {
      const int level = x % 2 == blackPhase ? 0 : 255;
      FillRectangleShape({x, 0, x + 1, 64}, MakeScreenColorCode(level, level, level));
    }
  };
  // Grey comes first to prove that the shrunken picture reaches the window, and so that white or
  // black seen later cannot be left over from before.
  FillRectangleShape({0, 0, 64, 64}, MakeScreenColorCode(128, 128, 128));
  ASSERT_TRUE(shows(0x808080, "present_shrunk_grey"));
  drawColumns(0);
  // Which column of a pair survives is left open. If the first screen comes out white, the odd
  // columns are kept, and the second screen, whose odd columns are black, has to come out black.
  const bool firstWhite = shows(0xFFFFFF, "present_shrunk_first");
  ASSERT_TRUE(firstWhite || shows(0, "present_shrunk_first"));
  drawColumns(1);
  EXPECT_TRUE(shows(firstWhite ? 0 : 0xFFFFFF, "present_shrunk_second"));
}

TEST(Bitmaps, AreTransferredLikeImages) {
  const test::RunningGraphics graphics;
  // The negative height makes the first row in memory the top one. One 24-bit pixel takes three
  // bytes, padded to four, so each row can be written as a single 32-bit word whose top byte is
  // padding.
  const BITMAPINFO info{
      {.biSize = sizeof(BITMAPINFOHEADER), .biWidth = 1, .biHeight = -2, .biPlanes = 1, .biBitCount = 24}};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  static_cast<std::uint32_t*>(bits)[0] = 0x112233;
  static_cast<std::uint32_t*>(bits)[1] = 0x445566;

  const int graph = CreateBlankGraph({1, 2});
  EXPECT_FALSE(BorrowBitmap(bitmap, kFormatXRGB32));
  EXPECT_EQ(TransferImageToGraph(graph, BorrowBitmap(bitmap, kFormatRGB24).value(), nullptr), 0);
  // Deleting the bitmap frees the memory behind `bits`, so the transfer has to come first. The
  // graph is read only afterwards and must by then hold the pixels itself.
  DeleteObject(bitmap);
  EXPECT_EQ(test::DrawnPicture(graph).pixels, (std::vector{0x112233u, 0x445566u}));
}

}  // namespace
}  // namespace varur
