#include <gtest/gtest.h>

#include "media/window/window.h"
#include "runtime/presentation/screen/system_state.h"
#include "support/native/window/headless_desktop.h"
#include "support/running_library/running_library.h"

namespace kest {
namespace {

TEST(CursorClip, NeedsTheLockAndThePermission) {
  const test::RunningLibrary library({320, 240}, [] { varur::SetWindowExtendRate(2); });
  SystemState system;
  system.ClipMouseCursor();
  EXPECT_FALSE(test::Desktop().cursorArea);

  system.mouseLockAllowed = true;
  system.ClipMouseCursor();
  EXPECT_EQ(test::Desktop().cursorArea, varur::Rect::At(varur::GetWindowLayout().client.Origin(), {640, 480}));

  system.mouseLock = false;
  system.ClipMouseCursor();
  EXPECT_FALSE(test::Desktop().cursorArea);
}

}  // namespace
}  // namespace kest
