// The sizes and modes of the main window that the player can step through.
#pragma once

namespace kest {

struct Game;

inline constexpr int kIconResource = 100;

// Rows of the library's table of window styles.
inline constexpr int kBorderlessWindowStyle = 2;
inline constexpr int kFramedWindowStyle = 7;

// Through the whole multiples of the screen that fit the desktop, then borderless over all of it, then from the start.
void StepWindowSize(const Game& game);

// Between a normal window and a borderless maximised one. A true full screen is left, but never entered.
void SwitchFullScreen(Game& game);

// For the return to a full screen that another program has had.
void RecoverFullScreen(Game& game);

}  // namespace kest
