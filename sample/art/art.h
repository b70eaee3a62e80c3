// Every picture of the sample game. All are painted at half their size on the screen.
#pragma once

#include "sample/art/canvas.h"

namespace sample::art {

inline constexpr int kTile = 16;
inline constexpr int kEnlargement = 2;
inline constexpr Size kScreen{320, 240};

// The ground.

// The blocks of an auto-tile's image, by what lies beyond the corner of a quarter.
enum class Block { kOuterCorner, kSideEdge, kTopOrBottomEdge, kInnerCorner, kInside, kCount };

Canvas Turf(Ramp grass);
Canvas Undergrowth(Ramp grass);
Canvas Path(Ramp earth);
Canvas Water(Ramp bank);

// Chips come in variants that lie side by side.
enum Chip {
  kTufts = 0,
  kFlowers = 4,
  kMushrooms = 7,
  kTallGrass,
  kShrub,
  kBoulder,
  kFence,
  kPlanks,
  kLilies,
  kBlank,
  kChipCount = 16,
};
Canvas Chips(Ramp grass, Ramp leaves);

// What stands on it.

Canvas BroadTree(Ramp leaves, int seed);
Canvas Fir(int seed);
Canvas Cottage(Ramp roof);
Canvas Lighthouse(bool lit);
Canvas StreetLamp();
Canvas Shrine();
Canvas Signpost();

// Character sheets: three patterns across, and down, left, right and up from the top.

enum class Person { kHeroine, kKeeper, kTraveller };
Canvas PersonSheet(Person person);
Canvas Portrait(Person person);
Canvas FoxSheet();
Canvas FlameSheet();
Canvas FireflySheet();
Canvas ShadowSheet();

// The air and the distance.

Canvas Sunset(Size size, int horizon);
Canvas Headland();
Canvas Mist();
Canvas Glow(Size size, Color color);
Canvas Beam();
Canvas DissolveRule();

// The windows.

inline constexpr int kWaitCursorFrames = 8;
Canvas WindowSkin();
Canvas ChoiceCursor();
Canvas WaitCursor();
Canvas EmberIcon();

}  // namespace sample::art
