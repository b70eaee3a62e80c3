#include "runtime/shell/screen_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace kest {
namespace {

using varur::Size;

constexpr Size kDoubledScreen{320, 240};
constexpr Size kStandardScreens[] = {{320, 240}, {640, 480},  {800, 600},  {848, 480},  {854, 480}, {960, 720},
                                     {960, 540}, {1024, 768}, {1024, 576}, {1280, 960}, {1280, 720}};
constexpr int kChipSizes[] = {16, 32, 40, 48};
constexpr int kFullFrameRate = 60;

Size NearestStandardScreen(Size size) {
  return std::ranges::min(kStandardScreens, {},
                          [&](Size s) { return std::abs(s.width - size.width) + std::abs(s.height - size.height); });
}

}  // namespace

GameProfile WithScreenGeometry(GameProfile profile, const BasicData& basic) {
  Size screen{basic.screenWidth, basic.screenHeight};
  if (basic.snapScreenSize) screen = NearestStandardScreen(screen);
  profile.drawScale = screen == kDoubledScreen ? 2 : 1;
  profile.screenWidth = screen.width * profile.drawScale;
  profile.screenHeight = screen.height * profile.drawScale;
  if (std::ranges::count(kChipSizes, basic.tileSize) > 0) profile.chipSize = basic.tileSize;
  profile.frameDivisor = kFullFrameRate / std::clamp(basic.framesPerSecond, 1, kFullFrameRate);
  return profile;
}

}  // namespace kest
