/*
 * Carries one message from the pending text in the system state to the moment its event may go on.
 * Update drives it: it opens pending text, runs an opening delay down, then reveals the text until
 * ReadToItsEnd allows Reset, which clears the shared flags and releases the event. Draw paints
 * that state, and its rendering takes up the waits that a later Update answers. The choice flags
 * in the system state decide whether the player's keys or the choice end the message.
 */
#include "runtime/presentation/text/message_window.h"

#include <algorithm>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"

namespace kest {
namespace {

using varur::BlendMode;

constexpr int kVersionWithDelayOfCommand = 315;
constexpr int kDefault = ScreenState::kDefaultPosition;

// Heights on a screen that is 15 rows high.
constexpr double kTextRow = 9.5;
constexpr double kCursorRow = 14.2;
constexpr double kLowestCursorRow = 14.5;

// Truncated to whole drawn pixels: on a screen 480 high, row 9.5 begins at 304 and row 14.2 at
// 454.
int RowTop(double row) { return static_cast<int>(ScreenHeight() * row / 15.0); }

bool PlayerGoesOn(const WindowContext& context) {
  const InputState& input = context.input;
  return input.decide.pressed || input.cancel.pressed || (context.MouseOperates() && input.mouse.left.pressed);
}

void ReleaseEvent(const SystemState& system, World& world) {
  InterpreterFrame* const frame = system.messageWaiter ? world.FindFrame(*system.messageWaiter) : nullptr;
  if (frame) frame->waitsForWindow = false;
}

// An event that has asked for a choice as well still waits for that, which now comes alone.
void SkipEmptyMessage(SystemState& system, World& world) {
  if (system.messageWaiter != system.choiceWaiter) ReleaseEvent(system, world);
  system.messageWaiter.reset();
  system.choiceWithMessage = false;
}

varur::Rect WaitCursorArea(const ScreenState& screen, const DividedGraphic& image) {
  const int scale = DrawScale();
  const varur::Size cell = image.CellSize();
  const Point cursor = KeptInReach(screen.pauseCursor);
  // The cursor's x is the middle of the cell: 320 with a cell 24 wide at scale 2 gives 616 to 664.
  const int left = (cursor.x - cell.width / 2) * scale;
  const int right = left + cell.width * scale;

  if (screen.messageWindow.y == kDefault) {
    const int top = RowTop(kCursorRow);
    const int unscaledTop = scale == 1 ? top : static_cast<int>(ChipSize() * kCursorRow);
    return {left, top, right, (unscaledTop + cell.height) * scale};
  }
  const int top = std::clamp(KeptInReach(screen.messageWindow).y + cursor.y, 0, RowTop(kLowestCursorRow)) * scale;
  // Multiplied before dividing, so that rounding happens once: a sheet 50 high with 3 cells at
  // scale 2 gives 33, not 32.
  return {left, top, right, top + image.ImageSize().height * scale / image.Counts().down};
}

}  // namespace

void MessageWindow::LoadMessageWaitCursor(const Database& system) {
  open_ = false;
  waitingForPlayer_ = false;
  openDelay_ = 0;
  cursor_.Load(system, WindowImage::kWaitCursor, {});
  cursor_.Restart();
  text_.ForgetPalette();
}

void MessageWindow::Reset(SystemState& system, World& world) {
  open_ = false;
  waitingForPlayer_ = false;
  text_.SetText({});

  // The frame is looked up through messageWaiter, so this has to come before the reset below.
  ReleaseEvent(system, world);
  system.messageWaiter.reset();
  system.pendingMessage.clear();
  system.messageCloseRequest = false;
  system.windowShown = false;
  system.choiceWithMessage = false;
  system.closeMessageWithChoice = false;
}

void MessageWindow::Update(const WindowContext& context) {
  SystemState& system = context.system;
  system.messageAllShown = false;
  // Taken before the window opens or closes below, so readers of the flag see the change one
  // update later.
  system.messageOpen = open_;
  cursor_.Step();
  if (openDelay_ > 0) {
    // The delay is for parallel events, which move the window when they see that a message has come.
    if (--openDelay_ == 0) PlaceText(context.screen);
    return;
  }

  if (open_) {
    text_.AdvanceReveal();
    if (ReadToItsEnd(context)) Reset(system, context.world);
  } else if (!system.pendingMessage.empty()) {
    Open(context);
  } else if (system.messageWaiter) {
    SkipEmptyMessage(system, context.world);
  }
}

void MessageWindow::Draw(const TextContext& context) {
  if (waitingForPlayer_) DrawWaitCursor(context.screen);
  if (openDelay_ > 0) return;
  varur::SetBlendModeAndParam(BlendMode::kNone, 255);
  text_.Render(context);
}

void MessageWindow::Open(const WindowContext& context) {
  SystemState& system = context.system;
  open_ = true;
  system.windowShown = true;
  // With a delay of 3, the third update after this one places the text again and the fourth begins
  // to reveal it.
  openDelay_ =
      context.DataVersion() >= kVersionWithDelayOfCommand ? system.messageWaitAtCommand : context.screen.messageWait;

  // The speed has to be set before Layout, whose restart may lower it for a text with a speed
  // code.
  text_.letterSpeed = std::max(context.screen.messageSpeed, 1);  // A message that stood still could never be closed.
  text_.SetText(system.pendingMessage);
  text_.Layout(context);
  PlaceText(context.screen);
}

void MessageWindow::PlaceText(const ScreenState& screen) {
  const Point chosen = KeptInReach(screen.messageWindow);
  // Each axis falls back on its own; at 640 by 480 the default is (16, 304). Chosen places are
  // scaled, defaults are in drawn pixels already.
  text_.origin = varur::ToFloat(Point{chosen.x == kDefault ? ScreenWidth() / 40 : chosen.x * DrawScale(),
                                      chosen.y == kDefault ? RowTop(kTextRow) : chosen.y * DrawScale()});
}

// One frame of an open message. True when it is to close.
bool MessageWindow::ReadToItsEnd(const WindowContext& context) {
  SystemState& system = context.system;
  if (!system.choiceWithMessage && system.messageCloseRequest) return true;

  if (text_.Reveal().waitingForKey) {
    waitingForPlayer_ = true;
    // The false returned below keeps the press that ends a key wait from closing the message in
    // the same update.
    if (PlayerGoesOn(context)) text_.EndKeyWait();
    return false;
  }
  if (!text_.AllRevealed()) return false;

  system.messageAllShown = true;
  waitingForPlayer_ = !system.choiceWithMessage;
  // Beside a choice, neither the player's keys nor the auto-close code ends the message here, only
  // closeMessageWithChoice.
  if (system.choiceWithMessage) return system.closeMessageWithChoice;
  return PlayerGoesOn(context) || text_.Reveal().autoClose;
}

void MessageWindow::DrawWaitCursor(const ScreenState& screen) const {
  const DividedGraphic* const image = cursor_.Image();
  if (!image) return;
  const bool software = PlayerSettings().softModeFlag != 0;
  varur::SetBlendModeAndParam(software ? BlendMode::kAlpha : BlendMode::kNone, software ? 254 : 255);
  varur::DrawGraphStretched(WaitCursorArea(screen, *image), image->Cell(cursor_.FirstCellOfFrame()), true);
}

}  // namespace kest
