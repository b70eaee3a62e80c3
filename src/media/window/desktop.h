// The seam to the window system: what is done to the one main window and asked about its surroundings. What happens
// to the window comes back through window_events.h. All rectangles and points are in desktop coordinates.
#pragma once

#include <optional>
#include <string>

#include "media/base/geometry.h"
#include "media/window/window.h"
#include "media/window/window_style.h"

namespace varur::desktop {

bool HasWindowOfClass(const std::u16string& className);
bool RegisterWindowClass(const std::u16string& className, int iconId);
void UnregisterWindowClass(const std::u16string& className);

// The window stays hidden until it is shown. Its handle stays on record until Forget, even if it is destroyed.
bool Open(const std::u16string& className, const std::u16string& title, WindowStyle style, const Rect& outer);
NativeWindow Window();
void Show(bool maximised);
void PostClose();
// Destroys the window if it still exists, and drops the messages that it has left.
void Forget();

// Dispatches the messages that wait, until there are none or the program is to end. False if there were none.
bool DispatchMessages(NativeWindow dialog);

Rect OuterRect();
Rect ClientRect();
// How much larger than its client area a window of this style is, as the outer rectangle of an empty one at 0, 0.
Rect FrameOf(WindowStyle style);

void SetStyle(WindowStyle style);
void RedrawFrame();
void SetTitle(const std::u16string& title);
void SetIcon(int iconId);

enum class Stacking { kUnchanged, kTop, kTopmost };
void Place(const Rect& outer, Stacking stacking);
void SetTopmost(bool topmost);
void BringToTop();
void Activate();
// Takes the foreground even from another program.
void SeizeForeground();
void Minimise();

Point CursorPosition();
void MoveCursor(Point position);
void SetCursorShown(bool shown);
void ConfineCursor(std::optional<Rect> area);
// Has the window look at its cursor again.
void PostCursorUpdate();

Rect PrimaryDisplay();
int ColorBits();
std::optional<Rect> TaskBar();
void RestoreDisplayMode();
void SetCompositionEnabled(bool enabled);
bool IsScreenSaverEnabled();
void SetScreenSaverEnabled(bool enabled);

}  // namespace varur::desktop
