// Shows the text that the message command leaves in the system state, letter by letter, and holds its event until the
// player has read it. It has no frame of its own: games put a picture behind it.
#pragma once

#include "runtime/presentation/text/text_object.h"
#include "runtime/presentation/text/window_context.h"

namespace kest {

class MessageWindow {
 public:
  // Also closes the window without releasing the event, so a message that is still pending opens again.
  void LoadMessageWaitCursor(const Database& system);

  // Closes the window and lets the waiting event go on.
  void Reset(SystemState& system, World& world);

  // Once a frame, after the choice window's.
  void Update(const WindowContext& context);

  // The wait cursor and the text.
  void Draw(const TextContext& context);

  const TextObject& Text() const { return text_; }

 private:
  void Open(const WindowContext& context);
  void PlaceText(const ScreenState& screen);
  bool ReadToItsEnd(const WindowContext& context);
  void DrawWaitCursor(const ScreenState& screen) const;

  TextObject text_;
  WindowAnimation cursor_;
  bool open_ = false;
  bool waitingForPlayer_ = false;
  int openDelay_ = 0;  // In updates.
};

}  // namespace kest
