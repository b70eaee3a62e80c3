/*
 * Covers what typed input passes through or is held in: a bounded buffer of UTF-16 units, a filter
 * that decides which keys count, and the parser of the IME's candidate list. They are called
 * directly, without a window, and times and IME state are handed in as arguments. The memory test
 * also checks that what they hold is given back.
 */
#include <gmock/gmock.h>

#include "media/base/bytes.h"
#include "media/base/memory.h"
#include "media/text_entry/char_buffer.h"
#include "media/text_entry/ime.h"
#include "media/text_entry/text_field.h"
#include "media/text_entry/typing_filter.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

TEST(CharBuffer, Holds1024UnitsAndKeepsPairsTogether) {
  CharBuffer buffer;
  // A first half alone is held back until its second half arrives.
  buffer.Push(0xD83D);
  EXPECT_EQ(buffer.Pop(), u"");
  buffer.Push(0xDE00);
  EXPECT_EQ(buffer.Pop(), u"😀");

  ASSERT_TRUE(buffer.Push(0xD83D));
  for (int i = 1; i < 1024; ++i) ASSERT_TRUE(buffer.Push(u'a'));
  EXPECT_FALSE(buffer.Push(u'a'));
  EXPECT_EQ(buffer.Pop().size(), 1u) << "half a pair does not swallow the next character";
}

// What a field, the typed-ahead buffer and the IME hold between calls lives in tracked memory, tagged with their files.
TEST(CharBuffer, TheBufferAFieldAndTheImeAreInTrackedMemory) {
  const test::LogCapture log;
  const std::size_t blocks = GetTrackedAllocCount();
  {
    CharBuffer buffer;
    buffer.Push(u'a');
    TextField field({.maxLength = 100});
    field.Paste(u"a text longer than a string holds by itself");
    ImeState ime;
    ime.composition = u"a composition longer than a string holds";
    ime.clauses = {0, 3};
    // Buffer, field text, composition and clauses make up the four blocks; both strings are too
    // long to be stored inside their objects.
    EXPECT_GE(GetTrackedAllocCount(), blocks + 4);
    // Dumped while the blocks are alive, so that the log can name their files.
    DumpTrackedAllocs();
  }
  EXPECT_EQ(GetTrackedAllocCount(), blocks);
  for (const char* file : {"/char_buffer.h ", "/text_field.h ", "/ime.h "})
    EXPECT_THAT(log.Text(), testing::HasSubstr(file)) << file;
}

TEST(TypingFilter, DropsWhatRepeatsWithin40Milliseconds) {
  TypingFilter filter(true);
  EXPECT_EQ(filter.Accept(u'a', {1000}), u'a');
  EXPECT_EQ(filter.Accept(u'a', {1039}), std::nullopt);
  // Time runs from the last accepted character, not from the dropped one: 1040 - 1000 reaches 40.
  // The editing key needs 41, as the Left at 2040 shows.
  EXPECT_EQ(filter.Accept(u'a', {1040}), u'a');
  EXPECT_EQ(filter.Accept(u'b', {1041}), u'b');
  EXPECT_EQ(filter.Accept(u'b', {5}), u'b') << "the clock has wrapped";
  EXPECT_EQ(filter.Accept(EditingKey::kLeft, {2000}), 0x1D);
  EXPECT_EQ(filter.Accept(EditingKey::kLeft, {2040}), std::nullopt);
  EXPECT_EQ(filter.Accept(EditingKey::kLeft, {2041}), 0x1D);
}

TEST(TypingFilter, LeavesTextToAnOpenImeOnNewSystemsOnly) {
  TypingFilter filter(true);
  EXPECT_EQ(filter.Accept(u'a', {.imeOpen = true}), std::nullopt);
  EXPECT_EQ(filter.Accept(u'\b', {.imeOpen = true}), u'\b');
  EXPECT_EQ(filter.Accept(u'\r', {.composing = true}), std::nullopt);
  EXPECT_EQ(filter.Accept(EditingKey::kHome, {.composing = true}), std::nullopt);

  TypingFilter older(false);
  // Two alike at the same time both pass: the older filter drops neither this repeat nor text
  // while the IME is open.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(older.Accept(u'a', {.imeOpen = true}), u'a');
  EXPECT_EQ(older.Accept(u'\n', {}), u'\r');
  EXPECT_EQ(older.Accept(u'\x02', {}), std::nullopt);
}

std::vector<std::byte> CandidateList(std::uint32_t count, std::uint32_t selection, std::uint32_t secondOffset) {
  ByteWriter writer;
  // Eight 32-bit fields put the texts at byte 32. 漢字 and its zero take 6 bytes, so the second text
  // starts at 38, and the end is at 42, the size in the first field.
  for (const std::uint32_t field : {42u, 0u, count, selection, 0u, 9u, 32u, secondOffset})
    writer.Write<std::uint32_t>(field);
  for (const char16_t unit : u"漢字\0感") writer.Write<std::uint16_t>(unit);
  return writer.Release();
}

TEST(CandidateList, IsReadWithinItsBytes) {
  const auto candidates = ParseCandidateList(CandidateList(2, 1, 38));
  ASSERT_TRUE(candidates);
  EXPECT_THAT(candidates->texts, testing::ElementsAre(u"漢字", u"感"));
  EXPECT_EQ(candidates->selection, 1u);
  // A selection past the two texts falls back to the first.
  EXPECT_EQ(ParseCandidateList(CandidateList(2, 7, 38))->selection, 0u);

  EXPECT_FALSE(ParseCandidateList(CandidateList(0xFFFFFFFF, 0, 38)));
  // Byte 41 is the last one, too late for a whole unit.
  EXPECT_FALSE(ParseCandidateList(CandidateList(2, 0, 41)));
  EXPECT_FALSE(ParseCandidateList(CandidateList(2, 0, 0xFFFFFFF0)));
  EXPECT_FALSE(ParseCandidateList({}));
}

}  // namespace
}  // namespace varur
