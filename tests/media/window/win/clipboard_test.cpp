/*
 * Puts UTF-16 text on the system clipboard and reads it back, including empty text, which differs
 * from a clipboard without text, and checks what happens while another window has it open.
 */
#include "media/window/clipboard.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace varur {
namespace {

TEST(Clipboard, GivesBackTheTextThatWasPut) {
  for (const std::u16string& text : {std::u16string(u"表😀\r\nb"), std::u16string(), std::u16string(100000, u'x')}) {
    ASSERT_TRUE(PutClipboardWideText(text));
    EXPECT_TRUE(ReadClipboardWideText() == text);
  }
  ASSERT_TRUE(OpenClipboard(nullptr) && EmptyClipboard() && CloseClipboard());
  EXPECT_FALSE(ReadClipboardWideText());
}

TEST(Clipboard, ReportsFailureWhileAnotherWindowHoldsIt) {
  ASSERT_TRUE(PutClipboardWideText(u"before"));
  const HWND other = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  // An open clipboard shuts out other openers; the failed put must also leave the old text in
  // place.
  ASSERT_TRUE(OpenClipboard(other));
  EXPECT_FALSE(PutClipboardWideText(u"after"));
  EXPECT_FALSE(ReadClipboardWideText());
  CloseClipboard();
  DestroyWindow(other);
  EXPECT_TRUE(ReadClipboardWideText() == u"before");
}

}  // namespace
}  // namespace varur
