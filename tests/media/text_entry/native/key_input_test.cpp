/*
 * Drives text entry fields through their handles as a program would: make a field from rules,
 * activate it, feed fake keys, pump window messages, then read status and text. The fixture keeps
 * the library running during a test, and typing goes to the field activated last. Further tests
 * look at limits on handles, at when the IME is enabled, and at the fallbacks between colours.
 */
#include "media/text_entry/key_input.h"

#include <gtest/gtest.h>

#include "media/library/library.h"
#include "media/text_entry/text_entry_state.h"
#include "media/window/clipboard.h"
#include "support/native/input/fake_devices.h"
#include "support/native/window/headless_desktop.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

class KeyInput : public testing::Test {
 protected:
  static int Open(const KeyInputRules& rules) {
    const int handle = CreateKeyInputHandle(rules);
    EXPECT_EQ(ActivateKeyInputHandle(handle), 0);
    return handle;
  }

  static void Type(std::u16string_view text) {
    test::TypeText(text);
    PumpWindowMessages();
  }

  static bool ImeEnabled() { return CurrentTextEntry()->ime.enabled; }

 private:
  test::RunningLibrary library_;
};

TEST_F(KeyInput, EndsOnEnterAndOnEscapeIfAllowed) {
  // Sent before a field is active and not pumped; the "ab" below shows that none of it reaches the
  // field.
  test::TypeText(u"typed before");
  const int plain = Open({.maxLength = 20});
  test::TypeKey(EditingKey::kPageUp);
  // The control characters leave no text behind, and Escape does not end a field without
  // escapeCancels.
  Type(u"a\x01\x1B\tb");
  EXPECT_EQ(GetKeyInputHandleStatus(plain), KeyInputStatus::kEditing);
  // Enter ends the field in the middle of the batch, so "after" is not added.
  Type(u"\rafter");
  EXPECT_EQ(GetKeyInputHandleStatus(plain), KeyInputStatus::kFinished);
  EXPECT_EQ(GetKeyInputHandleText(plain), "ab");

  const int lines = Open({.maxLength = 20, .escapeCancels = true, .enterBreaksLine = true});
  Type(u"c\rd\x1B");
  EXPECT_EQ(GetKeyInputHandleStatus(lines), KeyInputStatus::kCancelled);
  EXPECT_EQ(GetKeyInputHandleText(lines), "c\nd");

  // A finished field takes typing again once reactivated, and keeps its text.
  ActivateKeyInputHandle(plain);
  Type(u"!");
  EXPECT_EQ(GetKeyInputHandleText(plain), "ab!");
}

TEST_F(KeyInput, CutsWithShiftDeleteAndPastesCommandsAsNothing) {
  const int field = Open({.maxLength = 20});
  SetKeyInputHandleText("abc", field);
  // With Shift held, two Lefts from the end of "abc" select "bc". Delete cuts that to the
  // clipboard, leaving "a", and two Ctrl+V characters give "abcbc".
  test::Devices().keys[key::kRightShift] = true;
  for (const EditingKey key : {EditingKey::kLeft, EditingKey::kLeft, EditingKey::kDelete}) test::TypeKey(key);
  Type(u"\x16\x16");
  EXPECT_EQ(GetKeyInputHandleText(field), "abcbc");

  // Pasted control characters must not act as keys: no second paste, no deletion, no end of the
  // field.
  PutClipboardWideText(u"\x16\b\r!");
  Type(u"\x16");
  EXPECT_EQ(GetKeyInputHandleText(field), "abcbc!");
  EXPECT_EQ(GetKeyInputHandleStatus(field), KeyInputStatus::kEditing);
}

TEST_F(KeyInput, RefusesBadHandlesAndA257thField) {
  EXPECT_EQ(CreateKeyInputHandle({.maxLength = 0}), -1);
  const int stale = Open({.maxLength = 1});
  EXPECT_EQ(DeleteKeyInputHandle(stale), 0);
  for (int i = 0; i < 256; ++i) ASSERT_GE(CreateKeyInputHandle({.maxLength = 1}), 0);
  EXPECT_EQ(CreateKeyInputHandle({.maxLength = 1}), -1);

  DeleteAllKeyInputHandles();
  EXPECT_GE(CreateKeyInputHandle({.maxLength = 1}), 0);
  EXPECT_EQ(GetKeyInputHandleStatus(stale), KeyInputStatus::kInvalid);
  EXPECT_EQ(ActivateKeyInputHandle(stale), -1);
  EXPECT_EQ(SetKeyInputHandleText("x", stale), -1);
}

TEST_F(KeyInput, TheImeFollowsTheFieldAndTheSetting) {
  EXPECT_FALSE(ImeEnabled());
  const int wide = Open({.maxLength = 9});
  EXPECT_TRUE(ImeEnabled());
  DeleteKeyInputHandle(wide);
  EXPECT_FALSE(ImeEnabled());

  // A single-byte field leaves the IME off until the setting overrides it.
  Open({.maxLength = 9, .singleByteOnly = true});
  EXPECT_FALSE(ImeEnabled());
  SetImeUseSetting(true);
  EXPECT_TRUE(ImeEnabled());
}

TEST_F(KeyInput, ColorsNotGivenStayOrFallBack) {
  SetKeyInputColors({.text = 1, .compositionBackground = 2, .selectedText = 3, .compositionEdge = 4});
  // The empty call keeps 1 and 2 but turns the selected text from 3 to black; the candidate frame
  // reads the composition background's 2.
  SetKeyInputColors({});
  EXPECT_EQ(GetKeyInputColor(KeyInputColor::kCandidateText), 1u);
  EXPECT_EQ(GetKeyInputColor(KeyInputColor::kCandidateFrame), 2u);
  EXPECT_EQ(GetKeyInputColor(KeyInputColor::kSelectedText), MakeScreenColorCode(0, 0, 0));

  EXPECT_EQ(ResetKeyInputColor(KeyInputColor::kCompositionEdge), 0);
  EXPECT_EQ(GetKeyInputColor(KeyInputColor::kCompositionEdge), std::nullopt);
  EXPECT_EQ(ResetKeyInputColor(static_cast<KeyInputColor>(23)), -1);
}

}  // namespace
}  // namespace varur
