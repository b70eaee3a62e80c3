/*
 * Types into a real window with xdotool and talks to the real IME, then waits for the library's
 * state to follow. Keys and IME answers arrive some time after the call, so their results are
 * polled with PumpUntil instead of being read at once. The reconversion tests send the IME's
 * request straight to the window and check the record that comes back.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "media/input/input.h"
#include "media/text_entry/text_entry_state.h"
#include "media/text_entry/win/input_context.h"
#include "media/window/clipboard.h"
#include "support/harness/win/host.h"
#include "support/log_capture/log_capture.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

using test::PumpUntil;

class RealTyping : public testing::Test {
 protected:
  RealTyping() { ActivateKeyInputHandle(field); }

  static void X(const std::string& command) { test::RunOnHost("xdotool " + command); }

  bool Becomes(std::string_view text, int seconds = 30) const {
    return PumpUntil([&] { return GetKeyInputHandleText(field) == text; }, std::chrono::seconds(seconds));
  }

  // Order matters: the library has to be running when the next member creates its handle.
  const test::RunningLibrary library;
  const int field = CreateKeyInputHandle({.maxLength = 40});
};

TEST_F(RealTyping, TypesEditsCopiesAndPastes) {
  // The window has the keyboard once a key gets through.
  SetKeyInputHandleText("?", field);
  // Each round presses BackSpace again and gives it a second, since a press before the window has
  // the keyboard is lost.
  ASSERT_TRUE(PumpUntil([&] { return X("key BackSpace"), Becomes("", 1); }));

  // Left and BackSpace take the x out of "Kext", s goes in its place, and End puts the mark last.
  X("key K e x t Left BackSpace s End exclam");
  EXPECT_TRUE(Becomes("Kest!"));

  X("keydown Shift_L key Home");
  // Waits for the selection before Shift goes up, so that Home is sure to have been handled with
  // Shift down.
  EXPECT_TRUE(PumpUntil([] { return CurrentTextEntry()->Active()->field.SelectedText() == u"Kest!"; }));
  X("keyup Shift_L key ctrl+x");
  EXPECT_TRUE(Becomes(""));
  EXPECT_EQ(ReadClipboardWideText(), u"Kest!");

  PutClipboardWideText(u"勇者\r\nA");
  // The pasted line break is dropped and does not finish the field; the Return key after it does.
  X("key ctrl+v Return");
  EXPECT_TRUE(PumpUntil([&] { return GetKeyInputHandleStatus(field) == KeyInputStatus::kFinished; }));
  EXPECT_EQ(GetKeyInputHandleText(field), "勇者A");
}

TEST_F(RealTyping, TheWindowHasAnInputContextOnlyForAFieldThatWantsOne) {
  EXPECT_NE(InputContext().Get(), nullptr);
  // Activating a handle that names no field takes the context away.
  ActivateKeyInputHandle(-1);
  EXPECT_EQ(InputContext().Get(), nullptr);
  ActivateKeyInputHandle(field);
  EXPECT_NE(InputContext().Get(), nullptr);
}

TEST_F(RealTyping, ACompositionIsFollowedIntoTheField) {
  const ImeState& ime = CurrentTextEntry()->ime;
  const InputContext context;
  ImmSetOpenStatus(context.Get(), TRUE);
  EXPECT_TRUE(PumpUntil([&] { return ime.InUse(); }));

  std::u16string text = u"かな字";
  // The length is in bytes, two for each unit.
  ASSERT_TRUE(ImmSetCompositionStringW(context.Get(), SCS_SETSTR, text.data(), text.size() * 2, nullptr, 0));
  EXPECT_TRUE(PumpUntil([&] { return ime.composing && ime.composition == text; }));

  ImmNotifyIME(context.Get(), NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
  EXPECT_TRUE(Becomes("かな字"));
  EXPECT_TRUE(PumpUntil([&] { return !ime.composing && ime.composition.empty(); }));
}

// Without a selection the whole text goes, and the part from the cursor on is the composition: it never runs past
// the text's end.
TEST_F(RealTyping, ReconversionWithoutASelectionOffersTheTextFromTheCursor) {
  SetKeyInputHandleText("あいう", field);
  TextField& text = CurrentTextEntry()->Active()->field;
  text.Move(TextField::Motion::kTextStart, false);
  text.Move(TextField::Motion::kRight, false);
  struct {
    // 32 bytes of header plus 3 units and a zero.
    RECONVERTSTRING head{.dwSize = 40};
    char16_t text[4] = {};
  } record;
  EXPECT_EQ(SendMessageW(MainHwnd(), WM_IME_REQUEST, IMR_RECONVERTSTRING, reinterpret_cast<LPARAM>(&record)), 40);
  EXPECT_EQ(std::u16string(record.text), u"あいう");
  using Fields = std::tuple<DWORD, DWORD, DWORD, DWORD, DWORD>;
  const RECONVERTSTRING& head = record.head;
  // Lengths count characters and offsets count bytes: the text starts behind the 32-byte header,
  // and the composition いう starts 2 bytes into it, after あ.
  EXPECT_EQ(Fields(head.dwStrLen, head.dwStrOffset, head.dwCompStrLen, head.dwCompStrOffset, head.dwTargetStrLen),
            Fields(3, 32, 2, 2, 0));
}

// Here there are no candidates: the list's size reads 0, and reading it into no room fails.
TEST_F(RealTyping, AnEmptyCandidateListIsReadAndFails) {
  const test::LogCapture log;
  EXPECT_FALSE(ReadImmCandidates().has_value());
  EXPECT_EQ(log.Text(), "漢字変換候補の取得に失敗しました  BufSize:0\n\n");  // A formatted line, with its own end.
}

TEST_F(RealTyping, ReconversionWritesOnlyIntoARecordLargeEnough) {
  SetKeyInputHandleText("漢字", field);
  const auto request = [](void* record) {
    return SendMessageW(MainHwnd(), WM_IME_REQUEST, IMR_RECONVERTSTRING, reinterpret_cast<LPARAM>(record));
  };
  // Without a record the answer is the size needed: 32 + 2 * (2 + 1).
  EXPECT_EQ(request(nullptr), 38);

  struct {
    // One byte short: the request is refused with 0 and the text is left alone.
    RECONVERTSTRING head{.dwSize = 37};
    char16_t text[4] = u"???";
  } record;
  EXPECT_EQ(request(&record), 0);
  EXPECT_EQ(std::u16string(record.text), u"???");
  record.head.dwSize = 38;
  EXPECT_EQ(request(&record), 38);
  EXPECT_EQ(std::u16string(record.text), u"漢字");
}

}  // namespace
}  // namespace varur
