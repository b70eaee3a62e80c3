// What the message and choice windows share, and need of the rest of the game.
#pragma once

#include <functional>
#include <optional>

#include "runtime/presentation/screen/divided_graphic.h"
#include "runtime/presentation/screen/system_state.h"
#include "runtime/presentation/text/text_context.h"
#include "runtime/support/input_state.h"
#include "runtime/world/world.h"

namespace kest {

struct WindowContext : TextContext {
  bool MouseOperates() const { return screen.windowMouse == 1; }

  SystemState& system;
  World& world;  // Holds the frames that wait.
  const InputState& input;
  std::function<void(int row)> playEffect;  // Of the system database's sound effects; the row may name none.
};

// Events can set a window's position to any number. This is still off the screen, and safe to calculate with.
Point KeptInReach(Point position);

// Rows of the system database's window images.
enum class WindowImage { kWaitCursor, kChoiceSkin, kChoiceCursor };

// An image whose frames lie one above the other, each shown for five updates.
class WindowAnimation {
 public:
  // `cells` is how one frame is cut. A missing file is not an error. The animation carries on where it was.
  void Load(const Database& system, WindowImage row, CellCounts cells);
  void Restart() { counter_ = 0; }
  void Step();

  // Null without an image.
  const DividedGraphic* Image() const { return image_ ? &*image_ : nullptr; }
  // A counter from before a load with fewer frames stays within the image.
  int FirstCellOfFrame() const;

 private:
  std::optional<DividedGraphic> image_;
  int cellsPerFrame_ = 1;
  int frameCount_ = 1;
  int counter_ = 0;
};

}  // namespace kest
