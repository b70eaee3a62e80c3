/*
 * Checks the log from the stored last error to the bytes of the file on disk. The file test is one
 * long sequence in which each step builds on the state the previous one left: output switched off,
 * then on, then closed and begun again. The last test runs in a dying child process and checks the
 * order of its final messages.
 */
#include "media/base/log.h"

#include <gmock/gmock.h>

#include <cstdio>

#include "media/base/library_state.h"
#include "media/text/convert.h"
#include "support/harness/files.h"

namespace varur {
namespace {

// The file with each time stamp shortened to "T".
std::string LogWithoutTimes(const std::filesystem::path& path) {
  std::string text = test::ReadText(path);
  // Starts at 3 to pass the byte order mark. The text has to end in \r\n, because npos + 2 would
  // wrap round to 1 and start the loop over.
  for (std::size_t line = 3; line < text.size(); line = text.find("\r\n", line) + 2) {
    const std::size_t digits = text.find_first_not_of("0123456789", line) - line;
    if (digits > 0) text.replace(line, digits, "T");
  }
  return text;
}

// It keeps what fits in 8,192 bytes with a terminator.
TEST(Log, KeepsTheLastErrorsTextWithinItsBytes) {
  const std::pair<std::size_t, std::size_t> cases[] = {{5, 5}, {8191, 8191}, {8192, 8191}, {9000, 8191}};
  for (const auto& [length, kept] : cases) {
    SetLastErrorInfo(3, std::string(length, 'e'));
    EXPECT_EQ(GetLastErrorInfo().text, std::string(kept, 'e')) << length;
  }
  SetLastErrorInfo(0);
  EXPECT_EQ(GetLastErrorInfo().text, "");
}

// One test, because a process settles on its log's folder once.
TEST(Log, WritesStampedIndentedLinesToTheFirstFolder) {
  const test::ScratchFolder folder;
  const auto path = folder.Path() / "Log.txt";

  SetLogOutputEnabled(false);
  EXPECT_EQ(AddLogFormatU16WithError(7, u"error %d", 1), -1);
  EXPECT_EQ(GetLastErrorInfo().code, 7);
  EXPECT_EQ(GetLastErrorInfo().text, "error 1\n");
  EXPECT_FALSE(exists(path));

  SetLogOutputEnabled(true);
  test::WriteText(path, "the last run");
  EXPECT_EQ(AddLogTextU16(u"初期化..."), 0);
  AddLogTextA("\x95\x5C\n");
  // Nothing is indented yet, and the single tab before "inner" shows that this call left no
  // negative depth behind.
  UnindentLog();
  {
    const LogIndent indent;
    AddLogFormatU16(u"%s", "inner");
  }
  const test::ScratchFolder elsewhere;
  AddLogText("a\nb\r\nc\nd\r\n");
  EXPECT_EQ(LogWithoutTimes(path), "\xEF\xBB\xBFT:初期化...表\r\nT:\tinner\r\nT:a\r\nb\r\nc\nd\r\n");

  CloseLog();
  EXPECT_EQ(AddLogTextFail("again\n"), -1);
  EXPECT_EQ(LogWithoutTimes(path), "\xEF\xBB\xBFT:again\r\n");

  CloseLog();
  std::filesystem::remove(path);
  // Makes Log.txt a folder, so the log cannot open it as a file.
  test::WriteText(path / "in the way", "");
  EXPECT_EQ(AddLogText("lost"), -1);
}

TEST(AbortLibrary, LogsThenEndsTheLibraryThenTheProcess) {
  const auto abort = [] {
    // EXPECT_DEATH matches only what the child writes to stderr, so the log text is sent there.
    SetLogListener([](std::u16string_view text) { std::fputs(Utf16ToUtf8(text).c_str(), stderr); });
    SetLibraryHooks({.shutdown = [] {
      std::fputs("ended", stderr);
      std::fflush(stderr);
    }});
    FailWithFormat(u"fatal %d", 3);
  };
  EXPECT_DEATH(abort(), "fatal 3\\s+ended");
}

}  // namespace
}  // namespace varur
