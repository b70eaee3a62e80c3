/*
 * Checks where pictures land: their rectangle, pivot, text origin and the area that answers to the
 * mouse. Each test shows a picture through the fixture, then asks PlacePicture for its placement
 * without drawing anything. Expected values follow from grey.png being 100 x 50 and from sizes set
 * by hand for texts. Several tests read the placement both before and after a step, since some
 * effects count only from the next update.
 */
#include "picture_fixture.h"
#include "runtime/presentation/pictures/picture_placement.h"

namespace kest {
namespace {

using varur::Rect;

class PicturePlacing : public PictureFixture {
 protected:
  // Throws if the picture has no placement, so a test cannot go on with an empty one.
  PicturePlacement Place(int number) { return PlacePicture(context, At(number)).value(); }
};

TEST_F(PicturePlacing, EveryAnchorNamesItsPointOfTheZoomedImage) {
  // At 50 % by 200 % the image is 50 x 100. The centre anchor, number 1, therefore puts the corner
  // at 200 - 25 = 175 and 100 - 50 = 50.
  const Point topLefts[] = {{200, 100}, {175, 50}, {200, 0}, {150, 100}, {150, 0}, {175, 100}, {175, 0}};
  for (std::int16_t anchor = 0; anchor < 7; ++anchor) {
    Show(1,
         {.name = "grey.png", .position = {200, 100}, .anchor = Anchor{anchor}, .look = {.zoomX = 50, .zoomY = 200}});
    EXPECT_EQ(Place(1).rect, Rect::At(topLefts[anchor], {50, 100})) << anchor;
  }
}

TEST_F(PicturePlacing, EdgesRoundDownOnBothSidesOfZero) {
  for (const auto& [left, right] : {std::pair{-20, -18}, {20, 22}}) {
    // A cell is 10 wide, or 2.5 at 25 %. The right edge of -17.5 becomes -18 and that of 22.5
    // becomes 22.
    Show(1, {.name = "grey.png", .divisions = {10, 1}, .position = {left, 0}, .look = {.zoomX = 25}});
    EXPECT_EQ(Place(1).rect.right, right);
  }
}

TEST_F(PicturePlacing, TheFarEdgesOfATextRoundTowardZero) {
  for (const auto& [left, right] : {std::pair{-20, -17}, {20, 22}}) {
    Show(1, {.kind = Kind::kText, .name = "A", .position = {left, 0}, .look = {.zoomX = 25}});
    // A fixed size takes the place of the measured one, so the font does not matter. Here -17.5
    // becomes -17, where an image gives -18.
    At(1).size = Tween(PointD{10, 10});
    EXPECT_EQ(Place(1).rect.right, right) << left;
  }
}

TEST_F(PicturePlacing, AFigureKeepsItsAnchoredEdgeAndOnlyAFrameIsNeverReversed) {
  PictureShow bar = Shape("<SQUARE>", {100, 100}, {-30, 15});
  bar.anchor = Anchor::kBottomRight;
  bar.look.zoomX = 25;
  Show(1, bar);
  bar.name = "quarters.png";
  Show(2, bar);
  // A width of -30 at 25 % is -7.5, so the left edge lies at 107.5, cut to 107, right of the
  // anchored edge at 100. The square keeps its edges in that order, while the frame made from an
  // image swaps them.
  EXPECT_EQ(Place(1).rect, (Rect{107, 85, 100, 100}));
  EXPECT_EQ(Place(2).rect, (Rect{100, 85, 107, 100}));
}

TEST_F(PicturePlacing, ImagesAndTextsTurnAboutTheirMiddle) {
  // Angles are in tenths of a degree, so 3600 is a full turn and counts as none. A move that is
  // turning the picture counts as rotated even before its first step.
  Show(1, {.name = "grey.png", .position = {200, 100}, .look = {.angle = 3600}});
  EXPECT_FALSE(Place(1).rotated);
  Move(1, {Point{200, 100}, false, {.angle = 0, .frames = 10}});
  EXPECT_TRUE(Place(1).rotated);
  EXPECT_EQ(Place(1).pivot, (Point{250, 125}));
  Show(2, {.name = "grey.png", .position = {200, 100}, .anchor = Anchor::kTopCenter, .look = {.angle = 1}});
  EXPECT_EQ(Place(2).pivot, (Point{250, 100}));

  Show(3, Text("AB", {100, 100}));
  At(3).size = Tween(PointD{40, 20});
  Effect(3, {Code::kExtraAngle, 900});
  EXPECT_EQ(Place(3).textOrigin, (PointD{100, 100}));
  Step();
  // The corner lies 20 left of and 10 above the middle (120, 110). A quarter turn takes it 10
  // right of and 20 above that: (130, 90).
  EXPECT_NEAR(Place(3).textOrigin.x, 130, 1e-6);
  EXPECT_NEAR(Place(3).textOrigin.y, 90, 1e-6);
}

TEST_F(PicturePlacing, EffectsDisplaceTheRectangle) {
  // The zoom factor and the pivot offset wait for the next update.
  const Rect plain = {20, 30, 220, 80};
  // The plain picture is 200 x 50 at (20, 30). Zooming to 200 % about (10, 10) doubles each
  // distance from that point: the left edge goes to 10 + 10 x 2 = 30, the right to 10 + 210 x 2 =
  // 430. The pivot offset grows with the picture's own zoom, so 5 across moves it by 10.
  const struct {
    PictureEffect effect;
    Rect atOnce;
    Rect updated;
  } cases[] = {
      {{Code::kShift, 3, -4}, {23, 26, 223, 76}, {23, 26, 223, 76}},
      {{Code::kZoomAboutPoint, 10, 10, 200}, {30, 50, 430, 150}, {30, 50, 430, 150}},
      {{Code::kZoomFactor, 25, 200}, plain, {20, 30, 70, 130}},
      {{Code::kPivotOffset, 5, 5}, plain, {30, 35, 230, 85}},
  };
  Show(1, {.name = "grey.png", .position = {20, 30}, .look = {.zoomX = 200}});
  for (const auto& [effect, atOnce, updated] : cases) {
    Effect(1, {Code::kResetEffects});
    // Without this step, an effect that reaches the picture only on an update could linger from
    // the case before.
    Step();
    Effect(1, effect);
    EXPECT_EQ(Place(1).rect, atOnce) << static_cast<int>(effect.code);
    Step();
    EXPECT_EQ(Place(1).rect, updated) << static_cast<int>(effect.code);
  }
}

TEST_F(PicturePlacing, AMapPictureScrollsAndGoesRoundALoopingMap) {
  Point& scroll = map.scroll;
  scroll = {4 * 100, 4 * 20 + 3};
  for (PictureShow show : {Image("grey.png", {10, 10}), Text("AB", {10, 10})}) {
    show.mapRelative = true;
    scroll = {4 * 100, 4 * 20 + 3};
    Show(1, show);
    EXPECT_EQ(Place(1).rect.Origin(), (Point{10, 10}));
    // Scroll is in quarter pixels. Moving the view 15 pixels right takes x from 10 to -5, which
    // wraps to -5 + 320 = 315.
    scroll = {4 * 115, 4 * 50};
    EXPECT_EQ(Place(1).rect.Origin(), (Point{315, -20}));
    EXPECT_EQ(Position(1), (Point{315, -20}));
    // A move aims at a place on the map: 495 - 115 = 380 wraps to 60, and 50 - 50 = 0.
    Move(1, {Point{495, 50}});
    EXPECT_EQ(Place(1).rect.Origin(), (Point{60, 0}));
  }

  // Back on the screen, where it stood before it was wrapped.
  Show(1, {.name = "grey.png", .relative = true});
  EXPECT_EQ(Position(1), (Point{380, 0}));
}

TEST_F(PicturePlacing, ALoopingMapWrapsInGamePixelsAtTheDrawScale) {
  ChangeProfile([](GameProfile& profile) {
    profile.screenWidth = 640;
    profile.screenHeight = 480;
    profile.drawScale = 2;
  });
  // The view and the map are both 320 game pixels wide, so a left edge scrolled to -5 comes in at 315.
  for (PictureShow show : {Image("grey.png", {10, 10}), Text("AB", {10, 10})}) {
    show.mapRelative = true;
    map.scroll = {};
    Show(1, show);
    map.scroll = {4 * 15, 0};
    const PicturePlacement placement = Place(1);
    EXPECT_EQ(placement.rect.left, 315);
    EXPECT_EQ(At(1).loopOffset.x, 320);
    if (show.kind == Kind::kText) {
      // The text origin is in drawn pixels, 315 x 2, while the rectangle and the loop offset stay
      // in game pixels.
      EXPECT_NEAR(placement.textOrigin.x, 630, 1e-6);
    }
  }
}

TEST_F(PicturePlacing, TheHitTestFollowsTheShape) {
  Show(1, Image("grey.png", {100, 100}));
  EXPECT_TRUE(Hits(1, {100, 100}) && Hits(1, {200, 150}));
  EXPECT_FALSE(Hits(1, {99, 100}) || Hits(1, {200, 151}));

  // Turned about (150, 125), the picture covers x 125 to 175 and y 75 to 175, so a point above the
  // old rectangle hits and one near its old left edge does not.
  Move(1, {Point{100, 100}, false, {.angle = 900}});
  EXPECT_TRUE(Hits(1, {150, 90}));
  EXPECT_FALSE(Hits(1, {105, 125}));

  // The corners form a diamond; (10, 10) is inside its bounding square but outside the shape.
  Show(2, {.kind = Kind::kFourCorner, .name = "grey.png", .corners = {{{50, 0}, {100, 50}, {0, 50}, {50, 100}}}});
  EXPECT_TRUE(Hits(2, {60, 40}));
  EXPECT_TRUE(Hits(2, {50, 0}));
  EXPECT_FALSE(Hits(2, {10, 10}));

  // With this data version the hit test uses upright rectangles: the unturned one for picture 1
  // and the bounding square for picture 2.
  play.data.basic.dataVersion = 229;
  EXPECT_TRUE(Hits(1, {105, 125}) && Hits(2, {10, 10}));
  Erase(1);
  EXPECT_FALSE(Hits(1, {105, 125}));
}

}  // namespace
}  // namespace kest
