// Which text sizes are really used. A size of n is n game pixels high.
#pragma once

namespace kest {

inline constexpr int kLargestFontSize = 128;

// The Windows versions before NT draw some sizes badly.
enum class FontPlatform { kNt, kBeforeNt };

FontPlatform CurrentFontPlatform();

// The nearest size that may be used at the game's draw scale.
int MapFontSize(int requested, int dataVersion, FontPlatform platform = CurrentFontPlatform());

}  // namespace kest
