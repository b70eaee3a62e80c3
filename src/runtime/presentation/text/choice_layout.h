// Where the parts of the choice window lie, in game pixels.
#pragma once

#include <span>

#include "runtime/presentation/screen/screen_state.h"
#include "runtime/presentation/text/text_object.h"

namespace kest {

// Since version 2.30 a game sets the margins; before, they were fixed for each tile size.
class ChoiceLayout {
 public:
  ChoiceLayout() = default;
  // There is at least one line.
  ChoiceLayout(std::span<const TextLine> lines, const ScreenState& screen, int dataVersion);

  Point TextOrigin() const { return textOrigin_; }
  varur::Rect Skin(const ScreenState& screen) const;
  // Where the cursor is drawn for the line, and where the mouse selects it.
  varur::Rect Cursor(const TextLine& line, const ScreenState& screen) const;

 private:
  bool HasFixedMargins() const;

  int dataVersion_ = 0;
  varur::Rect window_;
  Point textOrigin_;
};

}  // namespace kest
