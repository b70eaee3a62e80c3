/*
 * Sends real keyboard, mouse and clipboard traffic through the desktop and waits for its effect.
 * PollUntil calls PollInput on each pass of the message pump, since input may arrive after the
 * host command has returned. The settings, replay and input it uses live in the fixture, so held
 * state carries over from one wait to the next.
 */
#include "runtime/support/poll_input.h"

#include <gtest/gtest.h>

#include "media/input/input.h"
#include "media/window/clipboard.h"
#include "media/window/window.h"
#include "runtime/support/clipboard.h"
#include "support/harness/win/host.h"
#include "support/running_library/running_library.h"

namespace kest {
namespace {

class RealDevices : public testing::Test {
 protected:
  // Keys sent by xdotool go to the active window, so the window must be active first.
  void SetUp() override { ASSERT_TRUE(test::PumpUntil(varur::IsWindowActive)); }

  bool PollUntil(const std::function<bool()>& condition) {
    return test::PumpUntil([&] {
      PollInput(input, settings, replay);
      return condition();
    });
  }

  test::RunningLibrary library;
  InputSettings settings;
  InputReplay replay;
  InputState input;
};

TEST_F(RealDevices, KeysBecomeButtons) {
  test::RunOnHost("xdotool keydown z keydown Left");
  EXPECT_TRUE(PollUntil([&] { return input.decide.held && input.fourWay.held == KeypadDirection::kLeft; }));
  test::RunOnHost("xdotool keyup z keyup Left");
  EXPECT_TRUE(PollUntil([&] { return !input.decide.held && input.fourWay.held == KeypadDirection::kNone; }));
}

TEST_F(RealDevices, TheMouseIsSeenWhileItsPointerIsHidden) {
  settings.mouseCursorShown = false;
  varur::SetMouseCursorPosition(120, 80);
  ASSERT_TRUE(PollUntil([&] { return input.mouse.position == varur::Point{120, 80}; }));
  EXPECT_FALSE(varur::GetMouseCursorVisible());
  test::RunOnHost("xdotool mousedown 3");
  EXPECT_TRUE(PollUntil([&] { return input.mouse.right.pressed; }));
  // Releases the button so that it does not stay down on the host.
  test::RunOnHost("xdotool mouseup 3");
}

TEST_F(RealDevices, AnEmptyTextLeavesTheClipboardAlone) {
  EXPECT_TRUE(CopyTextToClipboard("こんにちは"));
  EXPECT_FALSE(CopyTextToClipboard(""));
  EXPECT_TRUE(varur::ReadClipboardWideText() == u"こんにちは");
}

}  // namespace
}  // namespace kest
