/*
 * Moves the main window between framed sizes at whole multiples of the game screen and a
 * borderless maximised state. The choice comes from the current rate, the maximised state and the
 * player's window mode setting; small helpers then apply style, rate and maximised state together.
 */
#include "runtime/shell/window_size.h"

#include "media/graphics/draw_target.h"
#include "media/window/window.h"
#include "runtime/interpreter/game.h"
#include "runtime/shell/host.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"

namespace kest {
namespace {

using namespace varur;

// The rate of a window that the player has dragged may fall just short of a whole number.
constexpr double kRateSlack = 0.01;

void ReapplyCursorVisibility(const Game& game) { SetMouseCursorVisible(game.screen.input.mouseCursorShown); }

void FrameWindow(int rate) {
  SetWindowStyleIndex(kFramedWindowStyle);
  // The library lays the window out only when the rate changes.
  SetWindowExtendRate(rate + 0.001);
  SetWindowExtendRate(rate);
  SetWindowIconResource(kIconResource);
}

void RestoreWindow(int rate) {
  host::SetWindowMaximised(false);
  FrameWindow(rate);
}

void MaximiseWithoutBorder() {
  SetWindowStyleIndex(kBorderlessWindowStyle);
  host::SetWindowMaximised(true);
}

void KeepTitleBarOnDesktop() {
  if (const Point corner = GetWindowScreenPosition(); corner.y < 0) SetWindowScreenPosition(corner.x, 0);
}

bool FitsDesktop(int rate) {
  const Size desktop = host::FullScreenClientSize();
  // The slack asks for a little more than the exact multiple: 640 pixels at rate 2 need a desktop
  // at least 1286.4 wide, so one of exactly 1280 goes on to the borderless state.
  return desktop.width >= ScreenWidth() * (rate + kRateSlack) && desktop.height >= ScreenHeight() * (rate + kRateSlack);
}

}  // namespace

void StepWindowSize(const Game& game) {
  if (PlayerSettings().windowModeFlag != 1) {
    SetWindowExtendRate(1.0);
    return KeepTitleBarOnDesktop();
  }

  // A dragged rate of 1.995 becomes 2.005, is cut to 2 and steps to 3. Without the slack it would
  // step to 2, which looks like no change.
  const int nextRate = static_cast<int>(GetWindowExtendRate().x + kRateSlack) + 1;
  if (const bool maximised = host::IsWindowMaximised(); maximised || FitsDesktop(nextRate)) {
    RestoreWindow(maximised ? 1 : nextRate);
    KeepTitleBarOnDesktop();
  } else {
    MaximiseWithoutBorder();
  }
  ReapplyCursorVisibility(game);
}

void SwitchFullScreen(Game& game) {
  if (!IsWindowMode()) {
    SetWindowedMode(true);
    SetDrawTargetScreen(kBackScreen);
    game.ReloadGraphics(ReloadMode::kRebuild);
    ReapplyCursorVisibility(game);
    FrameWindow(1);
  } else if (host::IsWindowMaximised()) {
    RestoreWindow(1);
  } else {
    MaximiseWithoutBorder();
  }
  // From now on StepWindowSize goes through the sizes instead of only setting the rate back to 1.
  PlayerSettings().windowModeFlag = 1;
}

void RecoverFullScreen(Game& game) {
  SetWindowExtendRate(1.0);
  game.ReloadGraphics(ReloadMode::kRebuild);
  ReapplyCursorVisibility(game);
}

}  // namespace kest
