/*
 * Turns a character's state into cell numbers, opacity and colour offsets. The sheet type fixes
 * the columns, the direction picks a row or the right half of one, and the pattern picks the cell
 * within it. Share scales fades and colour effects by the frames left.
 */
#include "runtime/presentation/map/character_looks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "runtime/presentation/map/map_draw_context.h"

namespace kest {
namespace {

int DirectionsPerRow(const Game_Character& character) { return character.eightDirections ? 2 : 1; }

// The cell before the first one of the character's direction.
int DirectionStart(const Game_Character& character, int columns) {
  const int key = std::to_underlying(character.direction);
  // Keys 2, 4, 6 and 8 give rows 0 to 3; the diagonals 1, 3, 7 and 9 give the same rows plus half
  // a row. With 6 columns, key 6 starts after cell 12 and key 9 after cell 21.
  if (!character.eightDirections || !IsDiagonal(character.direction)) return (key - 2) / 2 * columns;
  return (key < 5 ? key - 1 : key - 3) / 2 * columns + columns / 2;
}

// `value` * part / whole, for a part that may have strayed outside the whole.
int Share(int value, std::int64_t part, int whole) {
  // An effect without a length has a whole of 0, which must not divide.
  whole = std::max(whole, 1);
  return static_cast<int>(value * std::clamp<std::int64_t>(part, -whole, whole) / whole);
}

int PulseThousandths(const ColorPulse& pulse, int flashThousandths) {
  const std::int64_t left = std::int64_t{pulse.totalFrames} - pulse.counter;
  switch (pulse.mode) {
    // With 20 frames in total, counter 0 gives 1000, 20 gives 0 and 30 gives 500 again.
    case ColorPulse::Mode::kFadeOutAndIn: return Share(1000, std::abs(left), pulse.totalFrames);
    case ColorPulse::Mode::kFadeOutAndRestart: return Share(1000, left, pulse.totalFrames);
  }
  return flashThousandths;
}

}  // namespace

int SheetColumns(const Game_Character& character) {
  const int patterns = character.patternCount;
  switch (character.sheetType) {
    case SheetType::kSingleImage: return 1;
    case SheetType::kStandingAndWalking: return (patterns + 1) * DirectionsPerRow(character);
    case SheetType::kIdlingAndWalking: return 2 * patterns * DirectionsPerRow(character);
    case SheetType::kWalking: break;
  }
  return patterns * DirectionsPerRow(character);
}

int ShadowColumns(const Game_Character& character) { return character.patternCount * DirectionsPerRow(character); }

int SheetCell(const Game_Character& character, SheetType type, int columns) {
  const int first = DirectionStart(character, columns) + 1;
  const bool walking = character.LooksWalking();
  switch (type) {
    case SheetType::kSingleImage: return 1;
    // The standing cell comes first and pushes the walking ones along by one. With 3 patterns and
    // four directions, facing left starts at cell 5, and walking pattern 2 gives cell 8.
    case SheetType::kStandingAndWalking: return walking ? first + 1 + character.pattern : first;
    case SheetType::kIdlingAndWalking: return first + (walking ? character.patternCount : 0) + character.pattern;
    case SheetType::kWalking: break;
  }
  return first + character.pattern;
}

int ShadowCell(const Game_Character& character) {
  return DirectionStart(character, ShadowColumns(character)) + character.pattern + 1;
}

int ShownOpacity(const Game_Character& character) {
  const OpacityFade& fade = character.opacityFade;
  // Moves from start to target as framesLeft falls to 0, then stays there. From 0 to -100 with 10
  // of 20 frames left, the fade adds -50.
  return std::min(character.opacity, HighestMapOpacity()) + fade.target -
         Share(fade.target - fade.start, fade.framesLeft, fade.totalFrames);
}

bool IsHalfBody(const Game_Character& character, const Game_Map& map) {
  if (character.Has(kNoHalfBody) || character.GetJumpHeight() >= 1) return false;
  const std::vector<int>& flags = map.tileSet.flags;
  const auto isBush = [&](int x, int layer) {
    // An index past the list takes the last flag, as does a negative tile, which the cast makes
    // huge.
    const auto index = static_cast<std::size_t>(map.GetTileAt(x, character.position.y + 1, layer));
    return (flags[std::min(index, flags.size() - 1)] & kTileBush) != 0;
  };
  for (int layer = 0; layer < TileLayers::kLayers; ++layer) {
    // Both half chips under the character must be bush on the same layer.
    if (isBush(character.position.x, layer) && isBush(character.position.x + 1, layer)) return true;
  }
  return false;
}

std::optional<Rgb> ColorEffectOffset(const Game_Character& character) {
  const ColorFlash& flash = character.flash;
  const ColorPulse& pulse = character.pulse;
  if (flash.framesLeft <= 0 && pulse.totalFrames <= 0) return std::nullopt;

  const int flashThousandths = Share(1000, flash.framesLeft, flash.totalFrames);
  const int pulseThousandths = PulseThousandths(pulse, flashThousandths);
  const auto channel = [&](int shift) {
    const auto levels = [&](int color, int thousandths) {
      // A channel of 100 is neutral. At full strength, 150 adds 127 and 50 takes 127 away.
      const int percent = ((color >> shift & 0xFF) - 100) * thousandths / 1000;
      return percent * 2.55;
    };
    return static_cast<int>(levels(pulse.color, pulseThousandths) +
                            static_cast<int>(levels(flash.color, flashThousandths)));
  };
  return Rgb{channel(16), channel(8), channel(0)};
}

}  // namespace kest
