/*
 * Drives numbered pictures through show, move, erase and effect commands and checks the state they
 * leave: position, opacity, zoom, corners, graph handles and error windows. Commands reach the
 * picture set through the fixture's helpers or directly with a range of numbers, and Step then
 * advances the pictures by updates. Many expectations depend on where a running move stands when
 * the next command arrives, so the order and count of Step calls are part of each case. The error
 * windows and the image cache are shared by the pictures of a test, which is why loops clear the
 * windows before each case.
 */
#include <limits>

#include "picture_fixture.h"
#include "runtime/presentation/pictures/picture_placement.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

using PictureCommands = PictureFixture;
using varur::Rect;

// Opacity is the one value that travels on a first show. Position, angle and zoom are at their
// targets from frame 0. The loop runs two frames past the 30 asked for, to prove that the fade
// stops at 240 and does not overshoot.
TEST_F(PictureCommands, AFirstShowFadesInWhereItIsAsked) {
  PictureShow show = Image("grey.png", {40, 30});
  show.look = {.opacity = 240, .zoomX = 120, .zoomY = 150, .angle = 450, .frames = 30};
  Show(1, show);
  for (int frame = 0; frame <= 32; ++frame, Step()) {
    EXPECT_EQ(Get(1, Property::kOpacity), std::min(frame, 30) * 8);
    EXPECT_EQ(Position(1), (Point{40, 30}));
    EXPECT_EQ(Get(1, Property::kAngle), 450);
    EXPECT_EQ(Get(1, Property::kZoom), 120);
  }
  EXPECT_EQ(errors.Text(), "");
}

// A new command first takes the running move one frame further and starts from there. After 20 of
// 60 frames x is 100, and the next command finds it at 300 * 21 / 60 = 105. Opacity follows the
// same rule: 255 - 240 * 21 / 60 = 171.
TEST_F(PictureCommands, ANewCommandStartsFromWhereThePictureIs) {
  Show(1, Image("grey.png"));
  Move(1, {Point{300, 0}, false, {.opacity = 15, .frames = 60}});
  Step(20);
  EXPECT_EQ(Position(1).x, 100);
  // Relative means relative to the 105 just reached, so the target is 115 and five of ten frames
  // bring it to 110.
  Move(1, {Point{10, 0}, true, {.frames = 10}});
  EXPECT_EQ(Position(1).x, 105);
  EXPECT_EQ(Get(1, Property::kOpacity), 171);
  Step(5);
  EXPECT_EQ(Position(1).x, 110);

  // A show takes the opacity back to the old move's start.
  PictureShow again = Image("grey.png", {0, 0});
  again.look.frames = 10;
  Show(1, again);
  // Again one frame of the old move is spent first: 105 + 10 * 6 / 10 = 111.
  EXPECT_EQ(Position(1).x, 111);
  EXPECT_EQ(Get(1, Property::kOpacity), 171);
}

// A move that gives zoomY but leaves zoomX unset changes neither. A show with the same look
// applies zoomY and leaves zoomX at 100, and then kZoom reads 150, not the 100 of kZoomX.
TEST_F(PictureCommands, OneKeptZoomKeepsBothInAMoveButNotInAShow) {
  Show(1, Image("grey.png"));
  Move(1, {Point{}, false, {.zoomY = 150}});
  EXPECT_EQ(Get(1, Property::kZoomY), 100);
  Show(1, {.name = "grey.png", .look = {.zoomY = 150}});
  EXPECT_EQ(Get(1, Property::kZoomX), 100);
  EXPECT_EQ(Get(1, Property::kZoom), 150);
  EXPECT_EQ(Get(1, Property::kOpacity), 255);
}

// The start of the move is restated in terms of the new anchor. The picture is 100 by 50 with its
// top left at (10, 10), so its centre is (60, 35). Without that conversion the rectangle would
// jump as soon as the anchor changed, before the ten frames had begun.
TEST_F(PictureCommands, AChangeOfAnchorDoesNotJump) {
  Show(1, Image("grey.png", {10, 10}));
  Show(1, {.name = "grey.png", .position = {200, 200}, .anchor = Anchor::kCenter, .look = {.frames = 10}});
  EXPECT_EQ(Position(1), (Point{60, 35}));
  EXPECT_EQ(PlacePicture(context, At(1))->rect, (Rect{10, 10, 110, 60}));
}

// Follows one picture from rectangle to corners and back. kFirstCorner reads -1 while the picture
// has no corners of its own, which the test uses to tell the two states apart.
TEST_F(PictureCommands, CornersTakeOverFromTheRectangleAndGiveWayToAnotherFile) {
  const auto corners = [&] { return PlacePicture(context, At(1))->corners; };
  Show(1, Image("grey.png", {10, 10}));
  EXPECT_EQ(Get(1, Property::kFirstCorner), -1);
  Move(1, {Point{110, 10}, false, {.frames = 10}});
  Step(5);
  // The corners start from the rectangle as it stands after five of ten frames, at x 60. The
  // relative offsets touch just the last corner, which goes from (160, 60) to (180, 100).
  Move(1, {Corners{{{}, {}, {}, {20, 40}}}, true, {.frames = 10}});
  EXPECT_EQ(corners(), (Corners{{{60, 10}, {160, 10}, {60, 60}, {160, 60}}}));
  Step(10);
  EXPECT_EQ(Get(1, Property::kLastCorner), 100);

  // A point moves a picture with corners as a whole, by the distance from the mean of its corners.
  // That mean is ((60 + 160 + 60 + 180) / 4, (10 + 10 + 60 + 100) / 4) = (115, 45), so going to
  // (215, 145) shifts each corner by (100, 100).
  Move(1, {Point{215, 145}});
  EXPECT_EQ(corners(), (Corners{{{160, 110}, {260, 110}, {160, 160}, {280, 200}}}));
  // Another file drops the corners, but a relative position still counts from their mean: (215,
  // 145) plus (1, 2).
  Show(1, {.name = "quarters.png", .position = {1, 2}, .relative = true});
  EXPECT_EQ(Get(1, Property::kFirstCorner), -1);
  EXPECT_EQ(Position(1), (Point{216, 147}));
}

// Each corner is cut to a whole number before the mean is taken. Averaging first would give 3.5 /
// 4, and rounding -0.5 down to -1 would give 3 / 4; both end as 0 and not 1.
TEST_F(PictureCommands, AFourCornerPicturesPlaceIsTheMeanOfItsWholeCorners) {
  Show(1, {.kind = Kind::kFourCorner, .name = "grey.png", .corners = {{{4, 0}, {0, 0}, {0, 0}, {0, 0}}}});
  Move(1, {Corners{{{4, 0}, {-1, 0}, {0, 0}, {0, 0}}}, false, {.frames = 2}});
  Step();
  // Half way the second corner is at -0.5, which counts as 0: (4 + 0 + 0 + 0) / 4.
  EXPECT_EQ(Position(1).x, 1);
}

// The corners must be taken from the zoomed rectangle, not from the image's own size. At 200 % by
// 50 % the 100 by 50 image covers 200 by 25, hence 210 and 35. The empty relative corners add
// nothing to that.
TEST_F(PictureCommands, AZoomedPictureTurnedFourCornerKeepsItsSize) {
  Show(1, {.name = "grey.png", .position = {10, 10}, .look = {.opacity = 255, .zoomX = 200, .zoomY = 50}});
  Move(1, {Corners{}, true});
  EXPECT_EQ(PlacePicture(context, At(1))->corners, (Corners{{{10, 10}, {210, 10}, {10, 35}, {210, 35}}}));
  EXPECT_EQ(PlacePicture(context, At(1))->rect, (Rect{10, 10, 210, 35}));
}

TEST_F(PictureCommands, AFourCornerCommandWhosePatternIsRefusedLeavesAPlainPictureAsItWas) {
  SetMessageLanguage(Language::kJapanese);
  // A move keeps the zoom. A show, as games from version 312 on have it, aims it at 100 % before the pattern is
  // refused, so it goes there in what is left of the old move: 100 + 100 * 38 / 60.
  const struct {
    // Each case uses its own picture number, so the second starts without anything left from the
    // first.
    int number;
    PictureCommand command;
    int zoom;
  } commands[] = {
      {1, PictureMove{Corners{}, true, {.pattern = 2}}, 200},
      {2, PictureShow{.kind = Kind::kFourCorner, .name = "grey.png", .look = {.pattern = 2}}, 163},
  };
  for (const auto& [number, command, zoom] : commands) {
    Show(number, {.name = "grey.png", .look = {.opacity = 255, .zoomX = 200, .zoomY = 200}});
    Move(number, {Point{300, 0}, false, {.frames = 60}});
    Step(20);
    errors.windows.clear();
    // The refused command still spends one frame of the old move. Twenty steps leave 40 of 60
    // frames, this call leaves 39 and the Step below 38, the count used in both formulas.
    At(number).Run(context, command);
    EXPECT_TRUE(errors.Text().contains("パターン2(Max1)")) << errors.Text();
    // 300 - 300 * 38 / 60: the old move goes on, one frame later.
    Step();
    EXPECT_EQ(Position(number).x, 110) << number;
    EXPECT_EQ(Get(number, Property::kFirstCorner), -1) << number;
    EXPECT_EQ(Get(number, Property::kZoom), zoom) << number;
  }
}

// The expected point for 311 comes from doubling and turning about the centre (5, 5). Corner (10,
// 0) doubles to (15, -5), and a quarter turn, 900 in tenths of a degree, takes it to (15, 15).
// From 312 on the corners are used exactly as given, so no tolerance is allowed there. The version
// also serves as the picture number, which keeps the two pictures apart.
TEST_F(PictureCommands, OnlyOlderGamesZoomAndTurnAFourCornerShow) {
  for (const auto& [version, expected] : {std::pair{312, Point{10, 0}}, {311, Point{15, 15}}}) {
    play.data.basic.dataVersion = version;
    Show(version, {.kind = Kind::kFourCorner,
                   .name = "grey.png",
                   .corners = {{{0, 0}, {10, 0}, {0, 10}, {10, 10}}},
                   .look = {.zoomX = 200, .zoomY = 200, .angle = 900}});
    const Point corner = PlacePicture(context, At(version))->corners[1];
    EXPECT_NEAR(corner.x, expected.x, version < 312 ? 2 : 0);
    EXPECT_NEAR(corner.y, expected.y, version < 312 ? 2 : 0);
  }
}

// The point (150, 50) lies outside the 100 pixel square and is covered once the factor doubles it.
// The hit test goes by what the last update worked out, so a factor set between updates is not
// noticed until the next one.
TEST_F(PictureCommands, AZoomFactorReachesTheHitTestFromTheNextUpdate) {
  test::WritePng("Data/square.png", test::MakeImage({100, 100}, [](int, int) { return kGrey; }));
  Show(1, Image("square.png"));
  Step();
  Effect(1, {Code::kZoomFactor, 200, 200, 0, 0});
  EXPECT_FALSE(Hits(1, {150, 50}));
  Step();
  EXPECT_TRUE(Hits(1, {150, 50}));
}

// A text has a single origin, so of four corners it takes the first. The file name query returns
// the text itself for such a picture, and a fixed marker for a number that has no picture.
TEST_F(PictureCommands, ATextTakesOverAFourCornerPictureAndMovesByItsFirstCorner) {
  Show(1, {.kind = Kind::kFourCorner, .name = "grey.png"});
  Show(1, Text("Hello", {5, 5}));
  Move(1, {Corners{{{30, 40}, {1, 1}, {2, 2}, {3, 3}}}});
  EXPECT_EQ(PlacePicture(context, At(1))->textOrigin, (PointD{30, 40}));
  EXPECT_EQ(pictures.GetPictureFileName(1), "Hello");
  EXPECT_EQ(pictures.GetPictureFileName(2), "<<NotFound>>");
}

// The delayed show waits on a picture that is erased at once. kInUse reads 0 meanwhile, yet the
// waiting command must survive the erase and bring the picture back on the third update at the
// halved rate.
TEST_F(PictureCommands, ADelayCountsInSixtiethsAndKeepsAnErasedPicture) {
  ChangeProfile([](GameProfile& profile) { profile.frameDivisor = 2; });
  Show(1, Image("grey.png"));
  Show(1, Image("quarters.png", {7, 0}), 3);
  Erase(1);
  Step(2);
  EXPECT_EQ(Get(1, Property::kInUse), 0);
  Step();
  EXPECT_EQ(Get(1, Property::kInUse), 1);
  EXPECT_EQ(Position(1).x, 7);

  Erase(1, 4, 1);
  Step(2);
  EXPECT_EQ(Get(1, Property::kInUse), 1);
  Step();
  EXPECT_EQ(pictures.Find(1), nullptr);
}

TEST_F(PictureCommands, AWatchedPictureNamesTheCommandThatWasDelayed) {
  ChangeProfile([](GameProfile& profile) { profile.testPlayMode = true; });
  SetMessageLanguage(Language::kJapanese);
  SetTextEncodingIndex(0);
  watch = {1, {5}};
  context.lastCommand = {.commonEvent = 3, .line = 12};
  pictures.Show(context, {5, 6}, Image("grey.png"), 1);
  context.lastCommand = {};
  Step();
  EXPECT_EQ(DebugLogText(), "");
  Step();
  EXPECT_EQ(LocaleTextToUtf8(DebugLogText()), "# PictureWatch=> 5 <New/D>\r\n     -->[ｺﾓﾝ3/12行]\r\n");
  EXPECT_EQ(At(6).shownBy.line, 12);
}

// A refused show must leave neither a picture nor a cached image behind, even after an update. An
// empty message stands for a case that fails silently: no window is expected, and the search for
// an empty text succeeds by itself.
TEST_F(PictureCommands, BadShowsSayWhyAndLeaveNothing) {
  SetMessageLanguage(Language::kJapanese);
  test::WriteText("Data/broken.png", "not an image");
  test::WritePng("outside.png", test::MakeQuarters(0, 0, 0, 0));
  const std::pair<PictureShow, std::string_view> cases[] = {
      {Image("missing.png"), "missing.png が見つかりません"},
      {Image("broken.png"), "画像データにできませんでした"},
      {Image("../outside.png"), "ゲームフォルダ外部"},
      {{.name = "grey.png", .divisions = {100, 100}}, "分割数が10000個以上です！ > 横100 縦100"},
      {{.name = "grey.png", .divisions = {65536, 65536}}, "分割数が10000個以上"},
      {Shape("<GRADX-999-0000>", {}, {}), "ありません　＞　FileName\n選択例一覧"},
      {Image(""), ""},
      {Image("<<ERROR>>"), ""},
      {Image("<CUT/X0-10/Y0-10grey.png"), ""},
  };
  for (const auto& [show, message] : cases) {
    errors.windows.clear();
    Show(1, show);
    Step();
    EXPECT_EQ(errors.windows.size(), message.empty() ? 0u : 1u) << show.name;
    EXPECT_TRUE(errors.Text().contains(message)) << errors.Text();
    EXPECT_EQ(pictures.Find(1), nullptr) << show.name;
    EXPECT_TRUE(images.FileNames().empty());
  }
}

// These shows get one warning and are carried out all the same. Each has its own number, so
// picture 2 can be looked at after the loop.
TEST_F(PictureCommands, DoubtfulShowsWarnAndGoOn) {
  ChangeProfile([](GameProfile& profile) { profile.testPlayMode = true; });
  SetMessageLanguage(Language::kJapanese);
  const std::pair<PictureShow, std::string_view> cases[] = {
      {{.name = "grey.png", .divisions = {0, 2}}, "0以下です！ > 横0 縦2"},
      {{.name = "quarters.png", .divisions = {100, 1}}, "横100分割 縦1分割  サイズX=16 Y=16"},
      {{.name = "quarters.png", .divisions = {2, 2}, .look = {.pattern = 5}}, "パターン5(Max4)"},
      {Shape("<TRI-SIDE>", {}, {5, 5}), "<TRI-SIDE>"},
  };
  int number = 0;
  for (const auto& [show, message] : cases) {
    errors.windows.clear();
    Show(++number, show);
    Step();
    EXPECT_EQ(errors.windows.size(), 1u);
    EXPECT_TRUE(errors.Text().contains(message)) << errors.Text();
    EXPECT_EQ(Get(number, Property::kInUse), 1);
  }
  // Dividing 16 pixels into 100 columns would leave parts less than a pixel wide; the picture
  // keeps the width of 16 instead.
  EXPECT_EQ(Get(2, Property::kWidth), 16);
}

TEST_F(PictureCommands, RefusesToUseUpTheGraphHandles) {
  test::WritePng("Data/large.png", test::MakeImage({100, 100}, [](int, int) { return kGrey; }));
  // The division counts differ so that the four cannot share one set of parts. Each stays below
  // 10000 parts, but 9504 + 9603 + 9702 = 28809, and the fourth set of 9801 would bring the total
  // to 38610, so it alone is refused.
  for (int i = 0; i < 4; ++i) Show(i, {.name = "large.png", .divisions = {99, 96 + i}});
  Step();
  EXPECT_EQ(Numbers(), (std::vector{0, 1, 2}));
  EXPECT_EQ(errors.windows.size(), 1u);
}

// A relative show over a range applies to each number separately: 10 and 12 move on by 5 from
// where they are, while the missing 11 starts from 0. A range whose end lies before its start does
// nothing, for shows and erases alike.
TEST_F(PictureCommands, RangesFillGapsAndWarnWhenHuge) {
  Show(10, Image("grey.png", {100, 0}));
  Show(12, Image("grey.png", {200, 0}));
  pictures.Show(context, {10, 12}, {.name = "grey.png", .position = {5, 0}, .relative = true});
  pictures.Show(context, {5, 3}, Image("grey.png"));
  pictures.Erase(context, {12, 10}, {});
  Step();
  EXPECT_EQ(Numbers(), (std::vector{10, 11, 12}));
  EXPECT_EQ((std::vector{Position(10).x, Position(11).x, Position(12).x}), (std::vector{105, 5, 205}));

  pictures.Show(context, {0, 9999}, Image("grey.png"));
  EXPECT_EQ(errors.Text(), "");
  // Ten thousand pictures pass without a word. One more brings a warning, but the show still goes
  // through for the whole range.
  pictures.Show(context, {0, 10000}, Image("grey.png"));
  EXPECT_TRUE(errors.Text().contains("0 - 10000"));
  EXPECT_EQ(Numbers().size(), 10001u);
}

TEST_F(PictureCommands, CopiesAndMovesToARange) {
  Show(7, Image("grey.png", {70, 0}));
  Show(5, Image("quarters.png"));
  // Edge cases of the source number: moving a picture onto itself keeps it, copying from the
  // missing 6 creates nothing, and copying 7 to a range that includes 7 leaves the source intact.
  pictures.ApplyEffect(context, {7, 7}, {Code::kMoveFrom, 7});
  pictures.ApplyEffect(context, {1, 2}, {Code::kCopyFrom, 6});
  pictures.ApplyEffect(context, {7, 8}, {Code::kCopyFrom, 7});
  EXPECT_EQ(Numbers(), (std::vector{5, 7, 8}));
  // A move to a range fills both targets and then removes the source. It also replaces picture 5,
  // the last user of quarters.png, so that image leaves the cache.
  pictures.ApplyEffect(context, {5, 6}, {Code::kMoveFrom, 7});
  Step();
  EXPECT_EQ(Numbers(), (std::vector{5, 6, 8}));
  EXPECT_EQ(Position(5).x, 70);
  EXPECT_EQ(images.FileNames(), std::vector<std::string>{"grey.png"});
}

TEST_F(PictureCommands, AnImageLivesUntilItsLastPictureHasGone) {
  const int before = varur::GetGraphHandleCount();
  Show(1, Image("quarters.png"));
  pictures.Show(context, {2, 3}, {.name = "quarters.png", .divisions = {2, 2}});
  const int graph = At(2).Graph();
  // The whole image takes two handles and the 2 by 2 division five. Pictures 2 and 3 share the
  // divided set, otherwise the count would be higher by five.
  EXPECT_EQ(varur::GetGraphHandleCount(), before + 2 + 5);

  pictures.Erase(context, {1, 2}, {});
  Step();
  EXPECT_EQ(images.FileNames().size(), 2u);
  Erase(3);
  // Picture 4 asks for the same division before the update that follows the erase of 3, so it gets
  // the graph already loaded instead of a new one.
  Show(4, {.name = "quarters.png", .divisions = {2, 2}});
  Step();
  EXPECT_EQ(At(4).Graph(), graph);

  Show(4, Shape("<SQUARE>", {}, {1, 1}));
  Step();
  EXPECT_EQ(varur::GetGraphHandleCount(), before);
}

// The sanitizers are the judges here.
TEST_F(PictureCommands, SurvivesTheMostExtremeValues) {
  for (const int value : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    // Pattern 1 stays valid so that the show is not refused for it. The mask takes the keep flag
    // out of the colour, so that an extreme colour is really applied.
    const PictureLook look{1, value, static_cast<PictureBlend>(value), value, value, value, value & ~kKeepColor, value};
    const std::pair<Kind, std::string> contents[] = {
        {Kind::kImage, "<CUT/X-99999999999-99999999999/Y99999999999-0>grey.png"},
        {Kind::kImage, "grey.png"},
        {Kind::kFourCorner, "grey.png"},
        {Kind::kFigure, "quarters.png"},
        {Kind::kFigure, "<GRADY-999-000>"},
        {Kind::kFigure, "<TRI-UP>"},
        {Kind::kText, "Far"}};
    for (const auto& [kind, name] : contents) {
      // For a figure this is its size, for an image its divisions. An image divided by the largest
      // int would be refused, and nothing would be left to test.
      const varur::Size size = kind == Kind::kFigure ? varur::Size{value, value} : varur::Size{1, 1};
      Show(value,
           {kind, name, size, {value, value}, {{{value, 0}, {0, value}}}, true, true, false, Anchor::kCenter, look});
      Move(value, {Point{value, value}, true, look});
      for (int code = 0; code <= 20; ++code) {
        Effect(value, {static_cast<Code>(code), value, value, value, value});
        Step();
        // The two numbers lie in bands at opposite ends, so the band is picked by sign to have the
        // picture really drawn.
        pictures.DrawBand(context, value < 0 ? PictureBand::kBehindTiles : PictureBand::kFront);
      }
      for (int property = -1; property <= 23; ++property) Get(value, static_cast<Property>(property));
      EXPECT_EQ(Get(value, Property::kInUse), 1);
      pictures.Clear();
    }
  }
}

}  // namespace
}  // namespace kest
