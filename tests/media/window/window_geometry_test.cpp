/*
 * Checks window placement and sizing with literal rectangles, given as left, top, right and
 * bottom. Placement cuts the task bar off the display and centres a window in what is left;
 * presentation snaps a picture to its client; sizing turns a dragged outer rectangle into a
 * corrected one and a rate. The tests share only constant rules, and the last one maps system
 * version numbers to Windows versions.
 */
#include "media/window/window_geometry.h"

#include <gtest/gtest.h>

#include "media/window/windows_version.h"

namespace varur {
namespace {

TEST(WindowGeometry, CentresBesideATaskBarOnAnyEdge) {
  // A bar on the left leaves x from 60 to 1920, so the corner is 60 + (1860 - 1280) / 2 = 350. The
  // top bar reaches 2 pixels past the display, yet only its lower edge at 40 counts: 40 + (1040 -
  // 720) / 2 = 200.
  const struct {
    std::optional<Rect> bar;
    Point corner;
  } cases[] = {
      {std::nullopt, {320, 180}},
      {Rect{0, 1040, 1920, 1080}, {320, 160}},
      {Rect{-2, -2, 1922, 40}, {320, 200}},
      {Rect{0, 0, 60, 1080}, {350, 180}},
      {Rect{1860, 0, 1920, 1080}, {290, 180}},
      {Rect{-1280, 1040, 0, 1080}, {320, 180}},  // on another display
  };
  for (const auto& c : cases)
    EXPECT_EQ(CentredIn(AreaBesideTaskBar({0, 0, 1920, 1080}, c.bar), {1280, 720}).Origin(), c.corner);
}

constexpr SizingRules kRules{.desktop = {1920, 1080}, .frame = {10, 30}, .screen = {640, 480}};

TEST(WindowGeometry, SnapsOnlyEdgesWithinReach) {
  const Rect client{0, 0, 1912, 1052};
  EXPECT_EQ(SnapEdges({255, 0, 1656, 1051}, client, 1), (Rect{255, 0, 1656, 1052}));
  // Each edge is judged alone: 1 and 1911 lie one pixel from the client and move, while 2 and 1050
  // lie two pixels away and stay.
  EXPECT_EQ(SnapEdges({1, 2, 1911, 1050}, client, 1), (Rect{0, 2, 1912, 1050}));
  EXPECT_EQ(SnapEdges({-1, 0, 1913, 1052}, client, 1), client);
}

// A maximised 1920 x 1080 client at the rate 1079 / 480: the centred 640 x 480 picture is 1438 x 1079 at (241, 0) and
// its bottom snaps to 1080; the doubled 320 x 240 picture, (0, 0, 1438, 1079), is presented as it is.
TEST(WindowGeometry, PresentsTheDoubledSmallScreenUnsnapped) {
  WindowLayout layout{.picture = {241, 0, 1679, 1079}, .maximisedClient = Size{1920, 1080}};
  EXPECT_EQ(PresentedPicture(layout, false), (Rect{241, 0, 1679, 1080}));
  layout.picture = {0, 0, 1438, 1079};
  EXPECT_EQ(PresentedPicture(layout, true), (Rect{0, 0, 1438, 1079}));
  layout.resizable = true;
  layout.picture = {241, 0, 1679, 1079};
  EXPECT_EQ(PresentedPicture(layout, false), (Rect{241, 0, 1679, 1079}));
}

TEST(WindowGeometry, DraggingKeepsTheScreensShapeAndTheOppositeCorner) {
  // The frame is taken off before the rate is found: 970 wide leaves 960, and 960 / 640 = 1.5, so
  // the height becomes 720 + 30. On a corner the larger rate wins, as for kTopLeft, where the
  // width asks for 1.5 and the height for only 490 / 480.
  const struct {
    SizingEdge edge;
    Rect proposed;
    Rect outer;
    double rate;
  } cases[] = {
      {SizingEdge::kRight, {100, 100, 1070, 610}, {100, 100, 1070, 850}, 1.5},
      {SizingEdge::kLeft, {420, 100, 750, 610}, {420, 100, 750, 370}, 0.5},
      {SizingEdge::kTop, {100, 340, 750, 610}, {100, 340, 430, 610}, 0.5},
      {SizingEdge::kTopLeft, {-220, 90, 750, 610}, {-220, -140, 750, 610}, 1.5},
      {SizingEdge::kBottomLeft, {90, 100, 750, 850}, {-220, 100, 750, 850}, 1.5},
      {SizingEdge::kBottom, {0, 0, 650, 5000}, {0, 0, 1410, 1080}, 1050 / 480.0},  // no higher than the desktop
      {SizingEdge::kBottom, {0, 0, 650, 35}, {0, 0, 31, 46}, 21 / 640.0},          // no smaller than 21 x 16
  };
  for (const auto& c : cases) {
    const Sizing sizing = ConstrainSizing(c.proposed, c.edge, kRules);
    EXPECT_EQ(sizing.outer, c.outer) << &c - cases;
    EXPECT_EQ(sizing.rate, (ExtendRate{c.rate, c.rate})) << &c - cases;
  }
}

TEST(WindowGeometry, AFixedRateOnlyCrops) {
  SizingRules rules = kRules;
  rules.fixedRate = {2.0, 2.0};
  // At rate 2 the screen is 1280 x 960, so the width stops at 1280 + 10; the height of 31 is
  // raised to the least client height, 16 + 30.
  const Sizing sizing = ConstrainSizing({0, 0, 1900, 31}, SizingEdge::kBottomRight, rules);
  EXPECT_EQ(sizing.outer, (Rect{0, 0, 1290, 46}));
  EXPECT_EQ(sizing.rate, *rules.fixedRate);
}

TEST(WindowsVersion, IsToldFromTheSystemsNumbers) {
  // Both builds report major version 10, so the build number alone separates them, with 22000 as
  // the first of k11.
  EXPECT_EQ(IdentifyWindows({.major = 10, .build = 21999}).version, WindowsVersion::k10);
  EXPECT_EQ(IdentifyWindows({.major = 10, .build = 22000}).version, WindowsVersion::k11);
  EXPECT_EQ(IdentifyWindows({.major = 6, .minor = 1}).version, WindowsVersion::k7);
  EXPECT_EQ(IdentifyWindows({.major = 5, .minor = 1}).version, WindowsVersion::kXp);
  EXPECT_EQ(std::u16string(IdentifyWindows({SystemVersion::Platform::k9x, 4, 10, 2222, u" A "}).name), u"98 SE");
}

}  // namespace
}  // namespace varur
