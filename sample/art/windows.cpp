// The window skin and what goes with it. Frames are cut into three by three parts.
#include <algorithm>

#include "sample/art/art.h"
#include "sample/art/palette.h"

namespace sample::art {
namespace {

// A whole frame from its upper left part, whose last row and column run on along the edges.
Canvas Frame(const Canvas& corner) {
  const int part = corner.Bounds().right;
  const auto fold = [&](int at) { return std::min({at, 3 * part - 1 - at, part - 1}); };
  return {{3 * part, 3 * part}, [&](Point at) { return corner.At({fold(at.x), fold(at.y)}); }};
}

}  // namespace

// clang-format off

Canvas WindowSkin() {
  return Frame({{"..kkkkkk",
                 ".kGGgggg",
                 "kGWgkkkk",
                 "kGgkiiii",
                 "kgkii---",
                 "kgki----",
                 "kgki----",
                 "kgki----"},
                {{'k', kInk}, {'g', kTimber[4]}, {'G', kFlame[3]}, {'W', kCream},
                 {'i', WithAlpha(kSky[2], 240)}, {'-', WithAlpha(kSky[0], 232)}}});
}

Canvas ChoiceCursor() {
  return Frame({{".gg",
                 "g--",
                 "g--"},
                {{'g', kFlame[2]}, {'-', WithAlpha(kSky[5], 150)}}});
}

Canvas WaitCursor() {
  constexpr Size kCell{9, 9};
  constexpr int kBounce[kWaitCursorFrames] = {0, 0, 0, 1, 2, 2, 2, 1};
  const Canvas arrow({"WWWWWWG",
                      ".GGGGg.",
                      "..GGg..",
                      "...g..."},
                     {{'W', kCream}, {'G', kFlame[3]}, {'g', kFlame[2]}});
  Canvas strip({kCell.width, kCell.height * kWaitCursorFrames});
  for (int frame = 0; frame < kWaitCursorFrames; ++frame)
    strip.Stamp({1, frame * kCell.height + 1 + kBounce[frame]}, arrow);
  return strip.Outlined();
}

Canvas EmberIcon() {
  return {{"....r....",
           "....or...",
           "...roor..",
           ".r.oyor..",
           ".rooyyor.",
           "rooyyyoor",
           "royyWyyor",
           "royWWWyor",
           ".royWyor.",
           "..rooor.."},
          {{'r', kFlame[0]}, {'o', kFlame[1]}, {'y', kFlame[3]}, {'W', kCream}}};
}

// clang-format on

}  // namespace sample::art
