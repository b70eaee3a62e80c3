// What the notices and debug displays share to draw over the game's picture.
#pragma once

#include <string_view>

#include "media/base/geometry.h"
#include "media/base/owned_handle.h"
#include "runtime/presentation/screen/screen_state.h"

namespace kest {

struct Game;

namespace overlay {

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr int kOpaque = 255;

// Undoes the mask, blend and brightness that the game's last draw may have left.
void Begin(const Game& game);

// Both change the default font. Only its size is ever set back.
void UseSmallFont();
void RestoreFontSize(const Game& game);

// These leave blending off.
void Fill(const varur::Rect& area, Rgb color, int opacity = kOpaque);
void Outline(const varur::Rect& area, Rgb color, int opacity = kOpaque);

// In the default font.
void Write(Point at, std::string_view text, Rgb color = kWhite);

// A copy of what has been drawn so far. Empty after a failure.
varur::OwnedHandle Snapshot();

}  // namespace overlay
}  // namespace kest
