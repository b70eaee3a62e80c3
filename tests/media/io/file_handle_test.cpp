/*
 * Exercises the file handles that a game reads through, first directly and then with loading
 * threads. In the threaded tests the work is queued before any thread runs, so what happens at the
 * time of the call can be told from what happens later. Results are compared only after waiting
 * for the handle.
 */
#include <gmock/gmock.h>

#include "fixture.h"
#include "media/base/async_load.h"
#include "media/base/handle_table.h"

namespace varur {
namespace {

using FileHandles = IoTest;

TEST_F(FileHandles, ReadUntilDeleted) {
  test::WriteText(u"設定.ini", "abcde");
  EXPECT_EQ(GetFileSizeByName("設定.ini"), 5);
  const int file = OpenFileReadHandle("設定.ini");
  char text[100] = {};
  // A negative count fails without moving the position, so the next read still starts at "a".
  EXPECT_EQ(ReadFromFileHandle(text, -1, file), -1);
  EXPECT_EQ(ReadFromFileHandle(text, 2, file), 2);
  EXPECT_EQ(DumpHandleInfo(file), 0);  // The type's dump callback.
  EXPECT_THAT(log_.Text(), testing::HasSubstr("Type:Normal    FileSize:5 CurrentPos:2"));
  EXPECT_EQ(ReadFromFileHandle(text + 2, 90, file), 3);
  // At the end of the file a read gives 0, not the -1 of a failure.
  EXPECT_EQ(ReadFromFileHandle(text, 90, file), 0);
  EXPECT_STREQ(text, "abcde");
  EXPECT_EQ(DeleteHandleObject(file), 0);
  EXPECT_EQ(ReadFromFileHandle(text, 1, file), -1);
}

TEST_F(FileHandles, AMissingFileGivesZeroAndNoHandle) {
  EXPECT_EQ(GetFileSizeByName("missing"), -1);
  EXPECT_EQ(OpenFileReadHandle("missing"), 0);
  EXPECT_EQ(HandleTableBase::Of(HandleType::kFile)->Count(), 0);
}

class LoadingThreads : public IoTest {
 protected:
  LoadingThreads() {
    InitializeAsyncLoad();
    EnableAsyncLoad(true);
  }

  // Runs before the destructor of IoTest, so the threads have stopped by the time the file handles
  // and archives are taken down.
  ~LoadingThreads() override {
    EnableAsyncLoad(false);
    StopAsyncLoadThreads();
    TerminateAsyncLoad();
  }
};

TEST_F(LoadingThreads, OpenAndReadFromTheFolderThatWasCurrent) {
  const Bytes content = MixedBytes(50'000);
  test::WriteBytes(u"素材/実物", content);
  WriteArchive(u"素材.kest", {{"絵", content}});
  std::vector<int> files;
  // Over 24 files, each mix of plain or packed file and true or false for the second argument
  // comes up four times.
  for (int i = 0; i < 24; ++i) files.push_back(OpenFileReadHandle(i % 2 ? "素材/絵" : "素材/実物", i % 3 == 0));
  const int missing = OpenFileReadHandle("missing");
  // Changed after the opening calls but before a thread has run them. Looked up from the new
  // folder, the names would lead to 素材/素材 and find nothing.
  ASSERT_TRUE(ChangeStreamCurrentDirectory(u"素材"));
  ASSERT_EQ(StartAsyncLoadThreads(4), 0);

  std::vector<Bytes> read(files.size(), Bytes(content.size()));
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A queued read returns 0 at once and fills the buffer later, so the buffers are made at full
    // size beforehand and must not move.
    EXPECT_EQ(ReadFromFileHandle(read[i].data(), 100, files[i]), 0);
    EXPECT_EQ(ReadFromFileHandle(read[i].data() + 100, content.size() - 100, files[i]), 0);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(WaitHandleAsyncLoad(files[i]), 0);
    EXPECT_TRUE(read[i] == content) << i;
    // The result is that of the last read, 49,900 bytes, not the sum of both.
    EXPECT_EQ(GetHandleAsyncResult(files[i]), static_cast<int>(content.size() - 100)) << i;
  }
  EXPECT_EQ(ReadFromFileHandle(read[0].data(), 1, missing), -1);
}

// The queue holds 32,768 loads. A read that finds it full fails, but the file stays open.
TEST_F(LoadingThreads, AReadThatFindsTheQueueFullLeavesTheFileOpen) {
  test::WriteText(u"台詞.txt", "xyz");
  const int file = CreateFileReadHandle(u"台詞.txt", false, false);
  int waiting = 0;
  while (PostAsyncLoadData({.run = [] {}})) ++waiting;
  ASSERT_EQ(waiting, 32'768);
  char text[4] = {};
  EXPECT_EQ(ReadFromFileHandle(text, 3, file), -1);

  ASSERT_EQ(StartAsyncLoadThreads(2), 0);
  EnableAsyncLoad(false);
  EXPECT_EQ(ReadFromFileHandle(text, 3, file), 3);
  // The whole text from its first letter on shows that the refused read did not move the position.
  EXPECT_STREQ(text, "xyz");
}

}  // namespace
}  // namespace varur
