/*
 * Renders pictures and compares single pixels with expected colours, covering kinds of content,
 * blending, masks, filters, captures, reloads and text. A test shows pictures, lets Render or
 * DrawBand draw them and probes the result; where a backdrop matters, Paint fills the screen
 * before a band is drawn. The quarters image is 16 by 16 with red, green, blue and white quarters,
 * so one probe tells which part of it landed where and how it was turned. Graph handle counts
 * taken before and after show whether filters and copies let go of what they made.
 */
#include <vector>

#include "media/base/owned_handle.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/graph_load.h"
#include "picture_fixture.h"

namespace kest {
namespace {

struct Probe {
  Point at;
  std::uint32_t color;
};

class PictureDrawing : public PictureFixture {
 protected:
  // Renders once and checks the whole list against that one frame. The default argument is
  // evaluated at the call, so a failure names the line of the test and not this helper.
  void ExpectPixels(std::initializer_list<Probe> probes, int tolerance = 0,
                    std::source_location place = std::source_location::current()) {
    const test::Picture frame = Render();
    for (const auto& [at, color] : probes) {
      EXPECT_LE(test::ColorDistance(frame.At(at.x, at.y), color), tolerance)
          << "line " << place.line() << ": (" << at.x << ", " << at.y << ") is " << std::hex << frame.At(at.x, at.y);
    }
  }

  static void Paint(std::uint32_t color) {
    const Rgb channels = UnpackChannels(static_cast<int>(color));
    varur::FillRectangleShape(varur::Rect::At({}, kScreen),
                              varur::MakeScreenColorCode(channels.red, channels.green, channels.blue));
  }
};

TEST_F(PictureDrawing, ShowsEveryKind) {
  // Nine tiles of 4 by 4 pixels, with one white pixel in the corner of each. The white pixels make
  // it possible to count how often a tile was repeated.
  const std::uint32_t ninths[] = {kRed, kGreen, kRed, kBlue, kGrey, kBlue, kRed, kGreen, kRed};
  test::WritePng("Data/frame.png", test::MakeImage({12, 12}, [&](int x, int y) {
                   return x % 4 == 0 && y % 4 == 0 ? kWhite : ninths[y / 4 * 3 + x / 4];
                 }));
  const PictureLook large{.opacity = 255, .zoomX = 300, .zoomY = 300};
  PictureLook turned = large;
  turned.angle = 900;
  PictureShow tiled = Shape("frame.png", {80, 140}, {60, 40});
  tiled.tiledFrame = true;

  int number = 0;
  for (const PictureShow& show : std::initializer_list<PictureShow>{
           {.name = "quarters.png", .position = {10, 10}, .look = large},
           {.name = "quarters.png", .position = {70, 10}, .look = turned},
           {.name = "quarters.png", .position = {154, 10}, .anchor = Anchor::kTopCenter, .look = turned},
           {.name = "quarters.png", .divisions = {2, 2}, .position = {190, 10}, .look = {.pattern = 3, .opacity = 255}},
           {.name = "<CUT/X8-99/Y4-12>quarters.png", .position = {210, 10}, .look = large},
           {.kind = Kind::kFourCorner,
            .name = "quarters.png",
            .corners = {{{260, 10}, {300, 10}, {245, 60}, {315, 60}}},
            .look = {.opacity = 255}},
           Shape("<SQUARE>FRAME", {10, 80}, {40, 40}),
           Shape("<CIRCLE>", {60, 80}, {40, 40}),
           Shape("<TRI-LEFT>", {110, 80}, {40, 40}),
           Shape("<LINE>FRAME", {160, 80}, {40, 40}),
           Shape("<GRADX-900-009>", {210, 80}, {10, 40}),
           Shape("<GRADY-090-999>", {230, 80}, {80, 40}),
           Shape("frame.png", {10, 140}, {60, 40}),
           tiled,
           Text("Hello", {160, 150})}) {
    Show(++number, show);
  }
  Step(2);

  // The 16 pixel image at 300 % covers 48 pixels, from 10 up to but not including 58.
  ExpectPixels({{{10, 10}, kRed}, {{57, 57}, kWhite}, {{58, 58}, 0}});
  // A quarter turn clockwise brings blue to the top left and red to the top right. With the top
  // centre at 154 the third picture spans 130 to 178, so its blue begins at 130.
  ExpectPixels({{{80, 20}, kBlue}, {{110, 20}, kRed}, {{134, 14}, kBlue}, {{174, 54}, kGreen}});
  // Patterns count from 1, row by row, so the third of a 2 by 2 division is the blue quarter, 8
  // pixels wide.
  ExpectPixels({{{190, 10}, kBlue}, {{198, 10}, 0}});
  // The cut to x 99 is limited to the image's 16 pixels, which leaves 8 by 8, or 24 by 24 after
  // the zoom. The piece straddles the lower edge of green, hence green above and white below.
  ExpectPixels({{{212, 12}, kGreen}, {{232, 32}, kWhite}, {{235, 12}, 0}, {{212, 35}, 0}});
  ExpectPixels({{{265, 14}, kRed}, {{295, 14}, kGreen}, {{252, 57}, kBlue}, {{308, 57}, kWhite}, {{248, 14}, 0}});
  ExpectPixels({{{10, 100}, kWhite}, {{30, 100}, 0}, {{80, 100}, kWhite}, {{62, 82}, 0}});
  ExpectPixels({{{147, 85}, kWhite}, {{113, 85}, 0}, {{180, 100}, kWhite}, {{180, 90}, 0}});
  // Each digit of a gradient stands for a channel from 0 to 9, with 9 as full. Four of ten pixels
  // from red to blue leave 255 * 0.6 = 0x99 red and 255 * 0.4 = 0x66 blue.
  ExpectPixels({{{210, 90}, kRed}, {{214, 90}, 0x990066}, {{240, 80}, kGreen}, {{240, 100}, 0x7FFF7F}});
  ExpectPixels({{{12, 142}, kRed}, {{40, 142}, kGreen}, {{68, 160}, kBlue}, {{40, 160}, kGrey}, {{68, 178}, kRed}});
  test::KeepDrawTarget("picture_kinds");

  const test::Picture frame = Render();
  const auto countWhite = [&](const varur::Rect& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) count += test::ColorDistance(frame.At(x, y), kWhite) < 32;
    }
    return count;
  };
  // Inside its 4 pixel border the 60 by 40 frame has 52 by 32 pixels, room for 13 by 8 repeats of
  // the middle tile with one white pixel each. A stretched middle would give another count.
  EXPECT_EQ(countWhite({84, 144, 136, 176}), 13 * 8);
  EXPECT_GT(countWhite({160, 150, 260, 180}), 0);
  EXPECT_EQ(errors.Text(), "");
}

// The image that a picture's filters make for it is let go before a new show counts the graphs in use.
TEST_F(PictureDrawing, AShowLeavesOutTheGraphsOfTheFiltersItDrops) {
  const PictureShow parts = {.name = "quarters.png", .divisions = {2, 2}, .look = {.opacity = 255}};
  Show(1, parts);
  const int unfiltered = varur::GetGraphHandleCount();
  Effect(1, {Code::kInvert});
  // The filtered copies are made while drawing, not by the effect command, so the band has to be
  // drawn before they can be counted.
  pictures.DrawBand(context, PictureBand::kBehindWindows);
  const int copies = varur::GetGraphHandleCount() - unfiltered;
  // Without copies the rest of the test would pass whatever the show does with them.
  ASSERT_GT(copies, 0);

  // Without the copies, the four parts of the next show bring the graphs in use to 31,999, one short of too many.
  const varur::OwnedHandle pixel(varur::CreateBlankGraph({1, 1}));
  std::vector<varur::OwnedHandle> others;
  while (varur::GetGraphHandleCount() - copies + 4 < 31'999) {
    others.emplace_back(varur::DeriveGraphFromRect({0, 0, 1, 1}, pixel.Get()));
  }
  errors.windows.clear();
  Show(1, parts);
  EXPECT_EQ(errors.Text(), "");
  EXPECT_FALSE(At(1).erased);
  // What remains is the picture's own image, the filler graphs and the one pixel they derive from.
  // The copies are gone, and the image itself was reused.
  EXPECT_EQ(varur::GetGraphHandleCount(), unfiltered + static_cast<int>(others.size()) + 1);
}

// Position and size are both doubled: a square of 10 at (10, 10) covers 20 to 39. The half turn
// must keep the second picture in its doubled place, 100 to 132 across, with white and red
// swapped.
TEST_F(PictureDrawing, DoublesEverythingInASmallGame) {
  ChangeProfile([](GameProfile& profile) { profile.drawScale = 2; });
  Show(1, Shape("<SQUARE>", {10, 10}, {10, 10}));
  Show(2, {.name = "quarters.png", .position = {50, 10}, .look = {.opacity = 255, .angle = 1800}});
  ExpectPixels({{{19, 19}, 0}, {{20, 20}, kWhite}, {{39, 39}, kWhite}, {{40, 40}, 0}});
  ExpectPixels({{{103, 23}, kWhite}, {{129, 49}, kRed}});
}

// Only zoomY is given, yet it must widen the picture too. The two coloured probes are 56 pixels
// apart across, which an image 16 wide could not span unless the 400 % applied to both directions.
TEST_F(PictureDrawing, OlderGamesTurnWithOneZoomAboutTheCorner) {
  play.data.basic.dataVersion = 229;
  Show(1, {.name = "quarters.png",
           .position = {92, 100},
           .anchor = Anchor::kTopCenter,
           .look = {.opacity = 255, .zoomY = 400, .angle = 1800}});
  ExpectPixels({{{72, 72}, kWhite}, {{128, 128}, kRed}, {{135, 128}, 0}});
}

TEST_F(PictureDrawing, BlendsAndColours) {
  // The picture is 100 in each channel and the backdrop 150. Adding gives 250, subtracting 50,
  // multiplying 150 * 100 / 255 = 58, and inverting 255 - 100 = 155. Half opacity lands midway at
  // 125, and a colour replaces the image's own.
  const std::pair<PictureLook, std::uint32_t> cases[] = {
      {{.opacity = 128}, 0x7D7D7D},
      {{.opacity = 255, .blend = PictureBlend::kAdd}, 0xFAFAFA},
      {{.opacity = 255, .blend = PictureBlend::kSubtract}, 0x323232},
      {{.opacity = 255, .blend = PictureBlend::kMultiply}, 0x3B3B3B},
      {{.opacity = 255, .blend = PictureBlend::kInvert}, 0x9B9B9B},
      {{.opacity = 255, .color = ColorWord(0, 50, 200)}, 0x0032C8},
      {{.opacity = 0}, 0x969696},
  };
  for (const auto& [look, color] : cases) {
    pictures.Clear();
    Show(1, {.name = "grey.png", .look = look});
    Paint(0x969696);
    pictures.DrawBand(context, PictureBand::kBehindWindows);
    EXPECT_LE(test::ColorDistance(test::ReadDrawTarget().At(5, 5), color), 2) << std::hex << color;
    // The blend mode is global drawing state. If it were left set, whatever is drawn next would be
    // blended too.
    EXPECT_EQ(varur::GetBlendModeAndParam().mode, varur::BlendMode::kNone);
  }
}

// Negative numbers lie under the map and take its tone, number 0 does not. On white, red falls to
// 255 - 50 = 0xCD, while blue is already full and cannot rise by 20. With data version 305 the
// tone leaves pictures alone.
TEST_F(PictureDrawing, TheToneDarkensPicturesUnderTheMapInNewerGames) {
  screen.tone = {-50, 0, 20};
  Show(-5, Shape("<SQUARE>", {}, {5, 5}));
  Show(0, Shape("<SQUARE>", {10, 0}, {5, 5}));
  ExpectPixels({{{0, 0}, 0xCDFFFF}, {{10, 0}, kWhite}}, 1);
  play.data.basic.dataVersion = 305;
  ExpectPixels({{{0, 0}, kWhite}});
}

// An erase finishes the running move at once and fades from its target. The square is therefore at
// x 100 after 30 updates, and its opacity is 200 * 30 / 60 = 100, which shows white on black as
// the test's grey.
TEST_F(PictureDrawing, AnEraseFadesAtTheEndOfTheMove) {
  Show(1, Shape("<SQUARE>", {}, {5, 5}));
  Move(1, {Point{100, 0}, false, {.opacity = 200, .frames = 100}});
  Erase(1, 60);
  Step(30);
  ExpectPixels({{{100, 0}, kGrey}}, 1);
  EXPECT_EQ(At(1).lastOpacity, 100);
}

// The numbers sit on both sides of each border between bands. Each picture is one pixel in a
// column of its own, so a pixel in the wrong band's frame names the picture at fault.
TEST_F(PictureDrawing, EachBandDrawsItsOwnNumbers) {
  const int numbers[] = {-100'000, -99'999, -1, 0, 99'999, 100'000};
  const int bands[] = {-2, -1, -1, 0, 0, 1};
  for (int i = 0; i < 6; ++i) Show(numbers[i], Shape("<SQUARE>", {i, 0}, {1, 1}));
  for (int band = -2; band <= 1; ++band) {
    varur::ClearDrawTarget();
    pictures.DrawBand(context, static_cast<PictureBand>(band));
    const test::Picture frame = test::ReadDrawTarget();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(frame.At(i, 0), bands[i] == band ? kWhite : 0) << band << ' ' << numbers[i];
  }
}

TEST_F(PictureDrawing, OnlyChosenPicturesGoThroughTheMask) {
  masks.CreateMaskScreen();
  // The filled mask hides what is drawn through it, so the grey of picture 1 shows where picture 2
  // would be.
  masks.Clear(true);
  Show(1, Image("grey.png"));
  Show(2, Image("quarters.png"));
  Effect(2, {Code::kThroughMask});
  ExpectPixels({{{0, 0}, kGrey}});
  // The mask is switched off again after the last picture, or later drawing would pass through it.
  EXPECT_FALSE(varur::GetMaskScreenEnabled());
  Effect(2, {Code::kWithoutMask});
  ExpectPixels({{{0, 0}, kRed}});

  // A saved mode of -1 draws without the mask, whatever the picture before it chose; another leaves it as it was.
  Show(3, Image("quarters.png", {20, 0}));
  Show(4, Image("quarters.png", {40, 0}));
  Effect(2, {Code::kThroughMask});
  At(3).maskMode = -1;
  At(4).maskMode = 7;
  ExpectPixels({{{0, 0}, kGrey}, {{20, 0}, kRed}, {{40, 0}, kRed}});
  At(3).maskMode = 1;
  // Picture 4 has mode 7 and inherits the mask state that picture 3 leaves. It was visible after
  // mode -1 and is hidden after mode 1, though nothing about it changed.
  ExpectPixels({{{0, 0}, kGrey}, {{20, 0}, kGrey}, {{40, 0}, kGrey}});
}

TEST_F(PictureDrawing, AFilterTouchesOnePictureOnceAndLeavesNoGraph) {
  const int before = varur::GetGraphHandleCount();
  // Both pictures share one loaded part. The cut applies within the chosen part: pattern 2 is
  // green, and its first 4 by 4 pixels are shown, not the red corner of the whole image.
  pictures.Show(context, {1, 2}, {.name = "<CUT/X0-4/Y0-4>quarters.png", .divisions = {2, 2}, .look = {2, 255}});
  Move(2, {Point{20, 0}});
  Effect(2, {Code::kInvert});
  ExpectPixels({{{0, 0}, kGreen}, {{20, 0}, 0xFF00FF}, {{24, 0}, 0}});

  // The filter goes along with a copy and with a move. Picture 3 stays at x 20, where picture 2
  // was, and removing its filters must not reach picture 4, which has its own.
  pictures.ApplyEffect(context, {3, 3}, {Code::kCopyFrom, 2});
  pictures.ApplyEffect(context, {4, 4}, {Code::kMoveFrom, 2});
  Move(4, {Point{40, 0}});
  ExpectPixels({{{20, 0}, 0xFF00FF}, {{40, 0}, 0xFF00FF}});
  Effect(3, {Code::kRemoveFilters});
  ExpectPixels({{{0, 0}, kGreen}, {{20, 0}, kGreen}, {{40, 0}, 0xFF00FF}});

  pictures.Clear();
  images.Clear();
  EXPECT_EQ(varur::GetGraphHandleCount(), before);
}

// The levels' highest output is the command's frame count, which at 30 frames a second is halved like any other.
TEST_F(PictureDrawing, FiltersTakeTheirValuesAndTheLevelsTheirFramesAtTheGamesRate) {
  ChangeProfile([](GameProfile& profile) { profile.frameDivisor = 2; });
  const std::pair<PictureEffect, std::uint32_t> cases[] = {
      {{Code::kTurnHue, 480}, kGreen}, {{Code::kSetHue, 240}, kBlue}, {{Code::kLevels, 0, 255, 16, 200}, 0x641010}};
  for (const auto& [effect, color] : cases) {
    Show(1, Image("quarters.png"));
    Effect(1, effect);
    ExpectPixels({{{0, 0}, color}}, 3);
  }
  Show(1, Image("quarters.png"));
  Effect(1, {Code::kBlur, 6});
  // Pixel 7 is the last red one before the green quarter, so a blur has to mix green into it.
  EXPECT_GT(test::ColorDistance(Render().At(7, 0), kRed), 30);
}

TEST_F(PictureDrawing, CapturesReachEveryPictureAndOutliveThem) {
  Show(1, Image("<MAP_SCREENSHOT>"));
  Paint(kRed);
  // The map picture was shown before there was a capture, and has to pick it up afterwards.
  CaptureMapForPictures(context);
  Show(2, Image("<SCREENSHOT>", {100, 0}));
  Effect(2, {Code::kInvert});
  ExpectPixels({{{0, 0}, kRed}, {{100, 0}, 0x00FFFF}});

  Step();
  Paint(kBlue);
  Show(3, Image("<SCREENSHOT>", {200, 0}));
  // A new screen capture replaces the one that picture 2 shows, and its filter must run again on
  // the new content: inverted blue is 0xFFFF00. The map capture was not repeated and stays red.
  ExpectPixels({{{0, 0}, kRed}, {{100, 0}, 0xFFFF00}, {{200, 0}, kBlue}});

  pictures.Clear();
  Step();
  // No picture used the map capture during the update above, yet it is still there for a new show.
  Show(1, Image("<MAP_SCREENSHOT>"));
  ExpectPixels({{{0, 0}, kRed}});
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(PictureDrawing, ComesBackAfterTheGraphsWereLost) {
  Paint(kBlue);
  Show(1, Image("<SCREENSHOT>", {0, 100}));
  Show(2, Image("<CUT/X0-8/Y0-8>quarters.png"));
  Show(3, Image("grey.png", {20, 0}));
  Effect(2, {Code::kInvert});
  const test::Picture before = Render();

  // This makes the handles held by pictures, filters and captures invalid. Rebuilding must restore
  // them all, including the screen capture, which has no file to be read from again.
  varur::DeleteAllGraphHandles();
  pictures.ReloadAllPictureImages(context, ReloadMode::kRebuild);
  EXPECT_TRUE(Render() == before);

  test::WritePng("Data/quarters.png", test::MakeQuarters(kGreen, kGreen, kGreen, kGreen));
  // The changed file has to reach picture 2 through its filter, so green appears inverted. The
  // capture at y 100 keeps its content.
  pictures.ReloadAllPictureImages(context, ReloadMode::kRefill);
  ExpectPixels({{{0, 0}, 0xFF00FF}, {{20, 0}, kGrey}, {{0, 100}, kBlue}});
}

TEST_F(PictureDrawing, ATextAppearsLetterByLetter) {
  screen.pictureLetterSpeed = 30;
  Show(1, Text("0123456789", {}));
  Show(2, Image("grey.png", {0, 100}));
  // A picture that is not a text answers -1, which keeps it apart from a text still appearing, 0,
  // and a finished one, 1.
  EXPECT_EQ(Get(2, Property::kTextComplete), -1);
  Step(3);
  const test::Picture early = Render();
  EXPECT_EQ(Get(1, Property::kTextComplete), 0);
  Step(7);
  EXPECT_FALSE(Render() == early);
  EXPECT_EQ(Get(1, Property::kTextComplete), 1);
}

}  // namespace
}  // namespace kest
