/*
 * Puts loads on worker threads and checks what happens when the main thread uses, deletes or
 * awaits their handles meanwhile. The fixture allows one load at a time, and a test can fill that
 * place with a load that spins until released is set, so that later loads surely stay queued. A
 * load reports failure by a negative result, which also removes its object from the table. Loads
 * may ask the main thread for work, so the tests must keep serving such requests while they wait.
 */
#include "media/base/async_load.h"

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>

#include "media/base/clock.h"
#include "media/base/handle_table.h"
#include "media/base/library_state.h"
#include "media/base/memory.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

struct Picture : HandleObject {
  int value = 0;
};

// Serves no main-thread requests while it waits, so on the main thread it must not await something
// that comes after such a request.
void AwaitFlag(const std::atomic<bool>& flag) {
  while (!flag) SleepMilliseconds(1);
}

// One load may run at a time, until a test says otherwise.
class AsyncLoadTest : public testing::Test {
 protected:
  AsyncLoadTest() {
    InitializeAsyncLoad();
    SetAsyncLoadThreadCount(1);
    StartAsyncLoadThreads(8);
  }
  // The flag comes first, as the occupying load would otherwise spin on while the termination
  // waits for it. The hooks are reset because they would carry over into the next test.
  ~AsyncLoadTest() override {
    released = true;
    TerminateAsyncLoad();
    SetLibraryHooks({});
  }

  int Load(std::function<int(Picture&)> body) {
    Picture* const picture = pictures.Create();
    return LoadHandle(picture->Handle(), true, [=] { return body(*picture); });
  }
  // The value is also the load's result, so a negative one makes the load fail.
  int LoadValue(int value) {
    return Load([=](Picture& picture) { return picture.value = value; });
  }

  // Returns once the load runs, so that what it asks of the main thread is still to come.
  int LoadAndAwaitStart(std::function<int(Picture&)> body) {
    // The load may refer to this local because it touches it just once, before the wait below can
    // end. The body runs on after the return and is therefore copied.
    std::atomic<bool> started = false;
    const int handle = Load([&started, body](Picture& picture) {
      started = true;
      return body(picture);
    });
    AwaitFlag(started);
    return handle;
  }
  void OccupyTheWorker() {
    LoadAndAwaitStart([this](Picture&) { return AwaitFlag(released), 0; });
  }

  // Requests are served in the loop, since a load that waits for the main thread would otherwise
  // stay pending forever.
  static void Drain() {
    while (GetPendingAsyncLoadCount() > 0) RunMainThreadRequests(), SleepMilliseconds(1);
  }

  test::LogCapture log;
  std::atomic<bool> released = false;
  HandleTable<Picture> pictures{HandleType::kGraph};
};

// A queued load's closure, the queue's entry for it and a loaded callback live in tracked memory until they are done.
TEST_F(AsyncLoadTest, AQueuedLoadIsInTrackedMemory) {
  OccupyTheWorker();
  Picture* const picture = pictures.Create();
  const std::size_t blocks = GetTrackedAllocCount();
  // 256 bytes are too many for a function object to keep inside itself, so each closure that
  // captures them needs a block of its own.
  const std::array<int, 64> values{7};
  // The load must stay on the very next line and the callback on the one after it, as their line
  // numbers are looked for in the dump.
  const int loadLine = __LINE__ + 1;
  LoadHandle(picture->Handle(), true, [picture, values] { return picture->value = values[0]; });
  SetHandleLoadedCallback(picture->Handle(), [values](int) { EXPECT_EQ(values[0], 7); });
  EXPECT_GE(GetTrackedAllocCount(), blocks + 5);
  DumpTrackedAllocs();
  const std::string here = "load_test.cpp +line:";
  for (const std::string& tag : {here + std::to_string(loadLine) + " ", here + std::to_string(loadLine + 1) + " ",
                                 std::string("/handle.cpp +line"), std::string("load_queue.h +line")})
    EXPECT_THAT(log.Text(), testing::ContainsRegex(tag)) << tag;

  released = true;
  Drain();
  DeleteHandleObject(picture->Handle());
  // Lower than before, not equal: the picture was already counted then and is now gone as well.
  EXPECT_LT(GetTrackedAllocCount(), blocks);
}

TEST_F(AsyncLoadTest, UsingAHandleRunsItsLoadAheadOfTheOthers) {
  OccupyTheWorker();
  const int waiting = LoadValue(1);
  const int wanted = LoadValue(2);
  std::atomic<int> reported = 0;
  SetHandleLoadedCallback(wanted, [&](int handle) { reported = handle; });
  // Any thread but the main one gets null for a handle that still loads, instead of waiting for
  // it.
  std::jthread([&] { EXPECT_EQ(pictures.Get(wanted), nullptr); }).join();

  EXPECT_EQ(pictures.Get(wanted)->value, 2);
  EXPECT_EQ(reported, wanted);
  EXPECT_EQ(IsHandleAsyncLoading(waiting), 1);
  EXPECT_EQ(pictures.Get(LoadValue(-1)), nullptr);
  EXPECT_EQ(LoadHandle(pictures.Create()->Handle(), false, [] { return -1; }), -1);
  // The occupying load's picture, the waiting one and the wanted one remain; both failed loads
  // took theirs away.
  EXPECT_EQ(pictures.Count(), 3);
}

TEST_F(AsyncLoadTest, AQuitDoesNotEndTheWaitForALoad) {
  OccupyTheWorker();
  static std::atomic<bool> quitSeen;
  quitSeen = false;
  SetLibraryHooks({.pump = [] { return quitSeen = true, -1; }});
  const int handle = Load([](Picture& picture) {
    // The load asks the main thread only after the pump has reported a quit, so Get must go on
    // waiting and serving beyond it. It also has to run beside the occupying load, despite the
    // limit of one.
    AwaitFlag(quitSeen);
    return picture.value = RunOnMainThread([] { return 5; });
  });
  EXPECT_EQ(pictures.Get(handle)->value, 5);
}

TEST_F(AsyncLoadTest, DeletionDropsAQueuedLoadUnlessItFillsOthersToo) {
  OccupyTheWorker();
  // The body would fail the test if it ever ran. Only the occupying load is pending afterwards.
  EXPECT_EQ(pictures.Delete(Load([](Picture&) { return ADD_FAILURE(), 0; })), 0);
  EXPECT_EQ(GetPendingAsyncLoadCount(), 1);

  Picture* const sibling = pictures.Create();
  const int handles[] = {pictures.Create()->Handle(), sibling->Handle()};
  // The closure captures the sibling alone, as the first picture is gone by the time the load
  // runs.
  ASSERT_EQ(LoadHandles(handles, true, [sibling] { return sibling->value = 3; }), 0);
  pictures.Delete(handles[0]);
  EXPECT_EQ(pictures.Peek(handles[0]), nullptr);
  EXPECT_EQ(pictures.Get(handles[1])->value, 3);
}

TEST_F(AsyncLoadTest, DeletionWaitsForARunningLoadThatMayDeleteTheHandleItself) {
  const std::function<int(Picture&)> endings[] = {
      [](Picture& picture) { return picture.value = 1; },
      [](Picture&) { return -1; },
      [](Picture& picture) { return DeleteHandleObject(picture.Handle()); },
  };
  for (const auto& ending : endings) {
    // Each load first asks the main thread for an empty call, which holds it until Delete serves
    // requests. Delete therefore surely meets a running load, whether that ends well, fails or
    // deletes its own handle.
    const int handle = LoadAndAwaitStart([&](Picture& picture) { return RunOnMainThread([] {}), ending(picture); });
    EXPECT_EQ(pictures.Delete(handle), 0);
    EXPECT_EQ(pictures.Count(), 0);
  }
}

TEST_F(AsyncLoadTest, OthersRunWhileALoadWaitsForTheMainThread) {
  const int asking = LoadAndAwaitStart([this](Picture& picture) {
    return picture.value = RequestMainThreadCall([&] {
             // The queue is not locked here, and the load's own handle does not wait for it.
             return IsOnMainThread() && GetPendingAsyncLoadCount() > 0 && pictures.Get(picture.Handle());
           });
  });
  // Returns only once the second load runs, which proves that the first gave up its place while it
  // waits for the main thread.
  OccupyTheWorker();
  EXPECT_EQ(WaitHandleAsyncLoad(asking), 0);
  EXPECT_EQ(pictures.Peek(asking)->value, 1);

  EXPECT_EQ(RequestMainThreadCall([] { return 0; }), -1);
  EXPECT_THAT(log.Text(), testing::EndsWith("非同期読み込みスレッド以外からメインスレッドへの処理依頼が行われました"));
}

TEST_F(AsyncLoadTest, TakesOlderLoadsFirstAndNoMoreAtOnceThanAllowed) {
  OccupyTheWorker();
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) {
    PostAsyncLoadData({[&order, i] { order.push_back(i); }});
    // Waits for the millisecond to change, so that no two loads are posted within the same one.
    for (const int now = GetTickMilliseconds(); GetTickMilliseconds() == now;) SleepMilliseconds(1);
  }
  EXPECT_TRUE(order.empty());
  released = true;
  Drain();
  EXPECT_THAT(order, testing::ElementsAre(0, 1, 2));
}

TEST_F(AsyncLoadTest, AFullQueueFailsTheLoadAndTheEndDropsTheRest) {
  StopAsyncLoadThreads();
  const int first = LoadValue(1);
  const int second = LoadValue(2);
  // Two loads and 32766 empty ones make 32768, which fills the queue, so the next must fail.
  for (int i = 2; i < 32768; ++i) ASSERT_TRUE(PostAsyncLoadData({[] {}}));
  EXPECT_EQ(LoadValue(3), -1);
  // The line has no line end of its own: what is logged next goes on it.
  EXPECT_THAT(log.Text(), testing::EndsWith("非同期読み込みデータの数が許容量を越えました終了します"));
  EXPECT_EQ(pictures.Get(first)->value, 1);

  EXPECT_EQ(TerminateAsyncLoad(), 0);
  EXPECT_EQ(IsHandleAsyncLoading(second), 0);
  // Dropping the second load leaves its picture in the table, whereas the load that found the
  // queue full lost its own.
  EXPECT_EQ(pictures.Count(), 2);
}

TEST_F(AsyncLoadTest, HoldsUnderAMixOfUsesDeletionsAndFailures) {
  SetAsyncLoadThreadCount(7);
  // Needs no lock, as the increments run on the main thread alone.
  int mainThreadCalls = 0;
  std::vector<int> handles;
  for (int i = 0; i < 600; ++i) {
    handles.push_back(Load([i, &mainThreadCalls](Picture& picture) {
      if (i % 2 == 0) RunOnMainThread([&] { ++mainThreadCalls; });
      return picture.value = i % 5 == 0 ? -1 : i;
    }));
    // Of the multiples of three, the even ones are deleted at once and the odd ones when their
    // load is done.
    if (i % 3 == 0) i % 2 == 0 ? pictures.Delete(handles[i]) : DeleteHandleWhenLoaded(handles[i]);
    if (i % 7 == 0) pictures.Get(handles[i / 2]);
  }
  Drain();
  for (int i = 0; i < 600; ++i) {
    const Picture* const picture = pictures.Peek(handles[i]);
    // Load 7 must hold 7, while 6 was deleted and 10 failed, so both count as -1.
    ASSERT_EQ(picture ? picture->value : -1, i % 3 == 0 || i % 5 == 0 ? -1 : i);
  }
  // 300 loads are even, and the 100 multiples of six among them may be deleted before they run.
  EXPECT_GE(mainThreadCalls, 200);
}

}  // namespace
}  // namespace varur
