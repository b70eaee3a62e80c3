/*
 * Confines the mouse cursor in window mode while both lock flags hold, and otherwise releases it.
 * It has to be called again after one of these changes.
 */
#include "runtime/presentation/screen/system_state.h"

#include "media/window/window.h"

namespace kest {

void SystemState::ClipMouseCursor() const {
  varur::SetMouseCursorConfined(varur::IsWindowMode() && mouseLock && mouseLockAllowed);
}

}  // namespace kest
