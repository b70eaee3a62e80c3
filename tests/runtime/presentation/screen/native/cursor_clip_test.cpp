/*
 * Checks that the mouse cursor is confined to the scaled screen size at the client area's corner
 * while lock and permission are both on, and is let go otherwise.
 */
#include <gtest/gtest.h>

#include "media/window/message_pump.h"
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

  // The lock is on by default, so only the permission was lacking. The 320 x 240 screen at rate 2
  // gives 640 x 480.
  system.mouseLockAllowed = true;
  system.ClipMouseCursor();
  EXPECT_EQ(test::Desktop().cursorArea, varur::Rect::At(varur::GetWindowLayout().client.Origin(), {640, 480}));

  // Maximised, the picture is centred, but the clip keeps to the client area's corner at the fitting rate.
  test::SetWindowMaximised(true);
  varur::PumpWindowMessagesCore();
  ASSERT_GT(varur::GetWindowLayout().picture.left, 0);
  const double rate = varur::GetWindowExtendRate().x;
  system.ClipMouseCursor();
  EXPECT_EQ(test::Desktop().cursorArea, varur::Rect::At(varur::GetWindowLayout().client.Origin(),
                                                        {static_cast<int>(320 * rate), static_cast<int>(240 * rate)}));

  // With the permission still given, dropping the lock is enough for the next call to remove the
  // area.
  system.mouseLock = false;
  system.ClipMouseCursor();
  EXPECT_FALSE(test::Desktop().cursorArea);
}

}  // namespace
}  // namespace kest
