// How a character looks in this frame: the arithmetic behind its sprite. Cells count from 1, row by row.
#pragma once

#include <optional>

#include "runtime/presentation/screen/screen_state.h"
#include "runtime/world/character.h"

namespace kest {

// A sheet has a row for down, left, right and up. With eight directions, each row has a diagonal in its right half.
inline constexpr int kSheetRows = 4;

int SheetColumns(const Game_Character& character);
int ShadowColumns(const Game_Character& character);

// For a sheet of that type and that many columns.
int SheetCell(const Game_Character& character, SheetType type, int columns);
int ShadowCell(const Game_Character& character);

// With its fade; may lie outside 0 to 255.
int ShownOpacity(const Game_Character& character);

// Whether it stands in a bush, which fades its lowest half chip.
bool IsHalfBody(const Game_Character& character, const Game_Map& map);

// What its flash and pulse add to each channel. Nothing while neither runs.
std::optional<Rgb> ColorEffectOffset(const Game_Character& character);

}  // namespace kest
