// Shows the choices that the choice command leaves in the system state, and hands the player's answer to its event.
// Coupled to a message, it opens once all of that is shown, and the two close together.
#pragma once

#include <optional>

#include "runtime/presentation/text/choice_layout.h"
#include "runtime/presentation/text/text_object.h"
#include "runtime/presentation/text/window_context.h"

namespace kest {

// Answers beside the number of a choice and the command's own cancel result.
inline constexpr int kChoiceLeftKey = 98;
inline constexpr int kChoiceRightKey = 99;
inline constexpr int kChoiceInterrupted = 100;

// The waiting frame's result slot receives the answer plus this.
inline constexpr int kChoiceResultOffset = 2;

class ChoiceWindow {
 public:
  // Loads the skin as well.
  void LoadChoiceCursorImage(const Database& system);

  // Closes the window, gives the waiting event the present selection and lets it go on.
  void Reset(SystemState& system, World& world);

  // Once a frame, before the message window's.
  void Update(const WindowContext& context);

  void Draw(const TextContext& context);

 private:
  void Open(const WindowContext& context);
  void TakeKeys(const WindowContext& context);
  void TakeMouse(const WindowContext& context);
  void Answer(const WindowContext& context, int answer, int sound);

  // Null for an empty choice, and for a number that is no choice.
  const TextLine* SelectableLine(int index) const;
  void SelectFrom(int start, int step, int count);

  TextObject text_;
  ChoiceLayout layout_;
  std::optional<DividedGraphic> skin_;
  WindowAnimation cursor_;
  bool open_ = false;
  bool showsSkin_ = true;
  int skinAlpha_ = 0;
  int glowPhase_ = 0;
  int openDelay_ = 0;  // In updates.
  int selected_ = 0;
};

}  // namespace kest
