/*
 * Checks the media library's streams from both sides. The reading tests put known bytes behind
 * memory, plain-file, archive and threaded streams, then compare counts, positions, end flags and
 * content. They also swap in a custom function table, which then answers opens, searches and the
 * current folder until it is removed. The writing tests go through the write-only file and read
 * the result back from disk. Tests that depend on the table, the archive redirect or the tracked
 * block count change or compare process-wide state, so the order of their steps matters.
 */
#include <array>
#include <limits>

#include <gmock/gmock.h>

#include "fixture.h"
#include "media/base/clock.h"
#include "media/base/memory.h"
#include "media/io/memory_stream.h"
#include "media/io/path.h"
#include "media/io/plain_file.h"
#include "media/io/write_only_file.h"

namespace varur {
namespace {

using Streams = IoTest;
using Writing = IoTest;

TEST_F(Streams, EachKindTreatsALastPartialElementInItsOwnWay) {
  // Ten bytes hold two whole four-byte elements and two bytes over. The memory stream counts that
  // tail as a third element on the next read. The plain file stays at 8 and meets the end there.
  // The archive member moves to 10 with the first read but leaves the tail out of the count, and
  // reports the end one read later.
  constexpr std::string_view kText = "0123456789";
  test::WriteText("ten", kText);
  WriteArchive("Data.kest", {{"ten", ToBytes(kText)}});

  // Three reads of three four-byte elements, each as "count@position", with "!" once the end has been met.
  const auto trace = [](std::unique_ptr<Stream> stream) {
    std::string steps;
    for (int i = 0; i < 3; ++i) {
      std::array<char, 12> buffer;
      const std::size_t count = stream->Read(buffer.data(), 4, 3);
      steps += std::to_string(count) + "@" + std::to_string(stream->Tell()) + (stream->Eof() ? "! " : " ");
    }
    return steps;
  };
  EXPECT_EQ(trace(OpenMemoryStream(AsBytes(kText))), "2@8 1@10 0@10! ");
  EXPECT_EQ(trace(OpenStreamByPath(u"ten")), "2@8 0@8! 0@8! ");
  EXPECT_EQ(trace(OpenStreamByPath(u"Data/ten")), "2@10 0@10! 0@10! ");
}

TEST_F(Streams, SeeksStayInsideAndClearTheEnd) {
  MemoryStream stream(AsBytes("0123456789"));
  const struct {
    std::int64_t offset;
    SeekOrigin origin;
    std::uint64_t position;
  } steps[] = {
      {-5, SeekOrigin::kStart, 0},
      {-3, SeekOrigin::kEnd, 7},
      {-2, SeekOrigin::kCurrent, 5},
      {std::numeric_limits<std::int64_t>::min(), SeekOrigin::kCurrent, 0},
      {std::numeric_limits<std::int64_t>::max(), SeekOrigin::kEnd, 10},
  };
  for (const auto& [offset, origin, position] : steps) {
    EXPECT_TRUE(stream.Seek(offset, origin));
    EXPECT_EQ(stream.Tell(), position) << offset;
  }
  std::byte byte;
  // The last row left the position at 10, so this one-byte read meets the end and sets the flag. A
  // refused origin must leave the flag alone, while the seek to 11, beyond the end, clears it.
  stream.Read({&byte, 1});
  EXPECT_FALSE(stream.Seek(0, static_cast<SeekOrigin>(3)));
  EXPECT_TRUE(stream.Eof());
  stream.Seek(11);
  EXPECT_FALSE(stream.Eof());
}

TEST_F(Streams, ReadingAheadNeverChangesTheBytes) {
  const Bytes content = MixedBytes(400'000);
  test::WriteBytes("music", content);
  const auto stream = OpenStreamByPath(u"music", {.cache = true});
  // Jumps forward and then back, so bytes cached for one start must not be served for another. The
  // four reads take 136,546 bytes together, which from 250,000 still ends inside the content and
  // keeps subspan valid.
  for (const std::size_t start : {0, 250'000, 1'000}) {
    stream->Seek(start);
    SleepMilliseconds(250);  // Lets the cache fill; the reads must be right whether or not it has.
    for (const std::size_t size : {1'000, 65'536, 70'000, 10}) {
      // Taken before the read, which moves the position.
      const auto expected = std::span(content).subspan(stream->Tell(), size);
      EXPECT_TRUE(TextOf(ReadToBuffer(*stream, size)) == AsText(expected)) << start << "+" << size;
    }
  }
}

TEST_F(Streams, AsynchronousReadsQueueBehindEachOther) {
  test::WriteText("file", "abcdef");
  const auto stream = OpenStreamByPath(u"file", {.asyncRead = true});
  // The zero filling supplies the terminators that the string comparisons below rely on.
  char first[4] = {}, second[9] = {};
  EXPECT_EQ(stream->Read(first, 1, 3), 3u);
  // Asks for eight bytes with three left. The count is already cut to 3 when the call returns, but
  // the buffers may be looked at only once the stream is idle.
  EXPECT_EQ(stream->Read(second, 1, 8), 3u);
  while (!stream->IsIdle()) SleepMilliseconds(1);
  EXPECT_STREQ(first, "abc");
  EXPECT_STREQ(second, "def");
}

// The thread opens the file a second time, on its own; only the size comes from the first open.
TEST_F(Streams, AThreadThatCannotOpenTheFileSaysSo) {
  test::WriteText("file", "abcdef");
  int opens = 0;
  const auto onceOnly = [&](std::u16string_view path) { return ++opens == 1 ? disk::OpenForReading(path) : nullptr; };
  EXPECT_FALSE(OpenThreadedFile(u"file", {.cache = true}, onceOnly));
  // Both opens are over when the call returns, so the thread's failure reaches the caller as a
  // null stream and not as a later failed read.
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(log_.Text(), "ファイルのオープンに失敗しました\n");

  const auto stream = OpenThreadedFile(u"file", {.asyncRead = true}, disk::OpenForReading);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Size(), 6u);
}

TEST_F(Streams, AnOpenFileIsInTrackedMemory) {
  test::WriteText("file", "abc");
  // A baseline is compared instead of zero, so blocks held from before the test do not matter.
  const std::size_t blocks = GetTrackedAllocCount();
  auto stream = OpenStreamByPath(u"file");
  EXPECT_GT(GetTrackedAllocCount(), blocks);
  DumpTrackedAllocs();
  EXPECT_THAT(log_.Text(), testing::HasSubstr("file:io/plain_file.cpp"));
  stream.reset();
  EXPECT_EQ(GetTrackedAllocCount(), blocks);
}

class NarrowTable final : public StreamFunctionTableA {
 public:
  std::unique_ptr<Stream> Open(Path path, OpenOptions) override {
    // The test asks with UTF-16 paths, so a match here also shows that the name was converted to
    // narrow text on the way.
    return path == "表.txt" ? OpenMemoryStream(AsBytes("mine")) : nullptr;
  }
  std::unique_ptr<BasicFileSearch<char>> Search(Path) override {
    struct Endless : BasicFileSearch<char> {
      // Never runs out, so a caller that wanted just the first match but walked to the end would
      // hang.
      std::optional<FileInfo> Next() override { return FileInfo{.name = "表.txt", .size = 4}; }
    };
    return std::make_unique<Endless>();
  }
  std::string CurrentDirectory() override { return "Q:\\家"; }
  bool ChangeDirectory(Path) override { return false; }
};

TEST_F(Streams, AnInstalledTableServesEverythingUntilItIsRemoved) {
  WriteArchive("Data.kest", {{"a", ToBytes("packed")}});
  InstallStreamFunctionsA(std::make_unique<NarrowTable>());
  EnableArchiveRedirect(false);
  EXPECT_FALSE(IsDefaultStreamFunctionTable());
  EXPECT_EQ(TextOf(ReadWholeFile(u"表.txt")), "mine");
  EXPECT_EQ(SearchFilesFirst("*")->name, "表.txt");
  EXPECT_EQ(MakeAbsolutePath(u"x"), u"Q:\\家\\x");

  InstallStreamFunctionsA(nullptr);
  // The default table is back but the redirect is still off, so Data/a is looked for as a plain
  // file and not inside Data.kest.
  EXPECT_FALSE(OpenStreamByPath(u"Data/a"));
  EnableArchiveRedirect(true);
  EXPECT_EQ(TextOf(ReadWholeFile(u"Data/a")), "packed");
}

TEST_F(Writing, ReplacesTheFileAndCanGoBack) {
  // Longer than the five bytes written below, so a file that was not cut on opening would keep its
  // old tail.
  test::WriteText("out", "a much longer text");
  auto file = WriteOnlyFile::Open(u"out");
  ASSERT_TRUE(file);
  file->Write(AsBytes("??cd"));
  file->Seek(0);
  file->Write(AsBytes("ab"));
  file->Seek(0, SeekOrigin::kEnd);
  file->Write(AsBytes("e"));
  EXPECT_TRUE(file->Close());
  EXPECT_EQ(test::ReadText("out"), "abcde");
}

TEST_F(Writing, ReportsFailures) {
  EXPECT_FALSE(WriteWholeFile(u"missing/out", AsBytes("x")));
  // Has to come before the open below, which creates the file.
  EXPECT_FALSE(DeleteFileByName(u"out"));
  auto file = WriteOnlyFile::Open(u"out");
  // Unlike the memory stream, this one refuses a target before the start instead of clamping it,
  // and the Close that follows reports failure as well.
  EXPECT_FALSE(file->Seek(-1));
  EXPECT_FALSE(file->Close());
  EXPECT_FALSE(file->Write(AsBytes("x")));
}

TEST_F(Writing, ATemporaryFileLeavesNoSecondOneBehind) {
  auto temporary = OpenNewTemporaryFile(u"mp4");
  ASSERT_TRUE(temporary);
  const std::u16string path = temporary->path;
  temporary->file.Write(AsBytes("film"));
  EXPECT_TRUE(temporary->file.Close());
  EXPECT_TRUE(path.ends_with(u".mp4"));
  EXPECT_EQ(TextOf(ReadWholeFile(path)), "film");
  // Cuts off the four characters of ".mp4"; a file under the bare name would be the second one.
  EXPECT_FALSE(OpenStreamByPath(path.substr(0, path.size() - 4)));
  EXPECT_TRUE(DeleteFileByName(path));
  // The slashes in the extension lead into a folder that does not exist, so no file can be
  // created.
  EXPECT_FALSE(OpenNewTemporaryFile(u"no/such/folder"));
}

}  // namespace
}  // namespace varur
