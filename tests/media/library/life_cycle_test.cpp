/*
 * Runs the whole library from start to end and checks what is left afterwards: tracked blocks, the
 * current folder, the main window and the log. It also covers two things that threads depend on:
 * loading jobs that call back into the main thread while it pumps messages, and the library lock,
 * which is recursive and hands itself on in arrival order.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "media/base/async_load.h"
#include "media/base/library_phase.h"
#include "media/base/memory.h"
#include "media/input/input.h"
#include "media/io/file_handle.h"
#include "media/library/library.h"
#include "media/library/library_lock.h"
#include "media/text_entry/key_input.h"
#include "support/harness/files.h"
#include "support/log_capture/log_capture.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

TEST(LifeCycle, RepeatsWithoutLeavingAnythingBehind) {
  const test::ScratchFolder folder;
  test::WriteText("sub/file.txt", "text");
  test::ResetLibrarySettings();
  SetUseDirectInput(true);

  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(StartupLibrary(), 0);
    // A second start while running succeeds and changes nothing that the rest of the round can
    // see; the doubled shutdown below is its counterpart.
    EXPECT_EQ(StartupLibrary(), 0);
    EXPECT_EQ(PumpWindowMessages(), 0);
    // Neither handle is closed here and the current folder is moved, so the shutdown has to clean
    // up all three. The relative path is found again only if the folder was restored, and the next
    // round opens it too.
    EXPECT_GT(OpenFileReadHandle("sub/file.txt"), 0);
    EXPECT_GE(CreateKeyInputHandle({.maxLength = 8}), 0);
    std::filesystem::current_path("sub");

    ShutdownLibrary();
    ShutdownLibrary();
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_FALSE(IsLibraryStarted());
    EXPECT_EQ(GetMainWindow(), nullptr);
    EXPECT_EQ(GetTrackedAllocCount(), 0u);
    ASSERT_TRUE(std::filesystem::exists("sub/file.txt")) << "the current folder is put back";
  }
}

// The folder that the end puts back is held in tracked memory while the library runs.
TEST(LifeCycle, HoldsTheStartingFolderInTrackedMemory) {
  const test::LogCapture log;
  {
    const test::RunningLibrary library;
    DumpTrackedAllocs();
  }
  EXPECT_THAT(log.Text(), testing::HasSubstr("/library.cpp "));
  EXPECT_EQ(GetTrackedAllocCount(), 0u);
}

TEST(LifeCycle, LogsItsStepsInOrder) {
  // Outlives the library in the inner block, so the lines of the shutdown are captured as well.
  const test::LogCapture log;
  {
    const test::RunningLibrary library;
  }

  const std::string text = log.Text();
  std::size_t position = 0;
  for (const char* step :
       {"初期化処理開始", "メディアライブラリ Ver1.00\n\n", "ＯＳ  Windows", "ＣＯＭの初期化... 成功", "メモリ総量",
        "二重起動はされていませんでした", "ウインドウの作成に成功しました", "ＩＭＥを無効にしました",
        "入力関連の初期化をしました", "文字コードバッファ", "初期化処理終了", "ウインドウを閉じようとしています",
        "ＣＯＭを終了... 完了"}) {
    // Searching from the previous match is what enforces the order: a step logged too early is not
    // found.
    position = text.find(step, position);
    ASSERT_NE(position, std::string::npos) << step << " in\n" << text;
  }
}

TEST(LifeCycle, ThePumpServesTheLoadingThreads) {
  const test::RunningLibrary library;
  std::atomic<bool> ranOnMainThread = false;
  // The job waits for the main thread to run its function, so it can finish only while PumpUntil
  // keeps pumping.
  ASSERT_TRUE(PostAsyncLoadData({.run = [&] { ranOnMainThread = RunOnMainThread(IsOnMainThread); }}));
  EXPECT_TRUE(test::PumpUntil([&] { return ranOnMainThread.load(); }));
}

TEST(LibraryLock, IsRecursiveAndServesInArrivalOrder) {
  LibraryLock lock;
  std::vector<int> order;
  std::vector<std::jthread> threads;
  lock.lock();
  lock.lock();
  for (int i = 0; i < 4; ++i) {
    // The next thread is started only after this one is counted as waiting, which fixes the
    // arrival order as 0, 1, 2, 3.
    threads.emplace_back([&, i] {
      const std::scoped_lock held(lock);
      order.push_back(i);
    });
    while (lock.WaitingThreads() <= i) std::this_thread::yield();
  }
  // Gives back one of two holds, so the waiting threads still cannot get in before -1 is stored.
  lock.unlock();
  order.push_back(-1);
  lock.unlock();

  // Queues behind the four threads, so all of them have stored their number once this lock is
  // held.
  const std::scoped_lock last(lock);
  EXPECT_THAT(order, testing::ElementsAre(-1, 0, 1, 2, 3));
}

}  // namespace
}  // namespace varur
