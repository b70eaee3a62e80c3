/*
 * Brings a requested text size into the usable range: it is raised to the smallest size, swapped
 * for a neighbour on Windows before NT, and finally capped.
 */
#include "runtime/presentation/text/font_size.h"

#include <algorithm>
#include <span>

#include "media/window/windows_version.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

constexpr int kVersionWithWiderSizeRange = 220;

struct Substitute {
  int size;
  int by;
};

constexpr Substitute kSubstitutes[] = {{8, 7}, {10, 9}, {11, 9}, {13, 12}, {18, 17}, {22, 21}, {26, 25}};
constexpr Substitute kScaledSubstitutes[] = {{4, 3}, {5, 6}, {9, 8}, {11, 10}, {13, 12}};

int Substituted(int size, std::span<const Substitute> substitutes) {
  // A size without an entry stays as it is, and a substitute is not looked up again.
  const auto found = std::ranges::find(substitutes, size, &Substitute::size);
  return found != substitutes.end() ? found->by : size;
}

}  // namespace

FontPlatform CurrentFontPlatform() {
  static const bool isNt = varur::ReadSystemVersion().platform == varur::SystemVersion::Platform::kNt;
  return isNt ? FontPlatform::kNt : FontPlatform::kBeforeNt;
}

int MapFontSize(int requested, int dataVersion, FontPlatform platform) {
  const bool scaled = DrawScale() >= 2;
  // Below draw scale 2, a request for 5 becomes 7 with data version 219 and stays 5 with 220.
  const int smallest = scaled ? 2 : dataVersion < kVersionWithWiderSizeRange ? 7 : 4;
  int size = std::max(requested, smallest);
  if (platform == FontPlatform::kBeforeNt) {
    size = scaled ? Substituted(size, kScaledSubstitutes) : Substituted(size, kSubstitutes);
  }
  // The cap shrinks with the draw scale: at scale 2 it is 64.
  return std::min(size, kLargestFontSize / DrawScale());
}

}  // namespace kest
