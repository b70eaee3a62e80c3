// How this process runs its game. The shell settles it from the command line and the basic data; the rest only reads.
#pragma once

#include "media/base/geometry.h"

namespace kest {

struct GameProfile {
  bool testPlayMode = false;
  bool testPlayMarker = false;  // test play with "Game_PosErrorStop.txt" beside the executable
  int runtimeVersion = 0;       // file version 3.457 is 345
  int screenWidth = 640;        // in drawn pixels, so already multiplied by `drawScale`
  int screenHeight = 480;
  int drawScale = 1;          // 2 for a 320 x 240 game
  int chipSize = 32;          // a tile's side in game pixels
  int frameDivisor = 1;       // sixtieths of a second per frame, at least 1
  int interpolationMode = 0;  // the basic data's choice, which drawing code restores after changing it
};

const GameProfile& CurrentGameProfile();
void SetGameProfile(const GameProfile& profile);

inline bool TestPlayMode() { return CurrentGameProfile().testPlayMode; }
inline int RuntimeVersion() { return CurrentGameProfile().runtimeVersion; }
inline int ScreenWidth() { return CurrentGameProfile().screenWidth; }
inline int ScreenHeight() { return CurrentGameProfile().screenHeight; }
inline int DrawScale() { return CurrentGameProfile().drawScale; }
inline int ChipSize() { return CurrentGameProfile().chipSize; }
inline int FrameDivisor() { return CurrentGameProfile().frameDivisor; }
inline int RuntimeInterpolationMode() { return CurrentGameProfile().interpolationMode; }

// The screen in drawn pixels, and in game pixels.
inline varur::Rect ScreenRect() { return {0, 0, ScreenWidth(), ScreenHeight()}; }
inline varur::Size ViewSize() { return {ScreenWidth() / DrawScale(), ScreenHeight() / DrawScale()}; }

}  // namespace kest
