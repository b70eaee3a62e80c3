/*
 * Tests a handle table through a small object that counts its users and can refuse to go. The
 * fixture gives each test a new table and a log capture, so messages can be compared as well as
 * values. The tests move from the bits of one value to slot reuse, refused deletion and several
 * threads at once.
 */
#include <gmock/gmock.h>

#include <thread>

#include "media/base/handle_table.h"
#include "media/base/memory.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

using testing::ElementsAre;

struct Shared : HandleObject {
  explicit Shared(int count = 1) : users(count) {}
  ~Shared() override {
    if (gone) *gone = true;
  }
  // While waitsFor points to false, && stops before the decrement, so a refused offer costs no
  // user. Otherwise an offer takes one user, and the one that reaches 0 lets the object go.
  bool OnDelete() override { return (!waitsFor || *waitsFor) && --users == 0; }

  int users;
  bool* gone = nullptr;
  const bool* waitsFor = nullptr;  // Gives way only once this is set.
};

class HandleTest : public testing::Test {
 protected:
  int Create(int users = 1) { return table.Create(users)->Handle(); }

  test::LogCapture log;
  HandleTable<Shared> table{HandleType::kMovie};
};

TEST(Handle, ChecksRunFromOneSkip255AndOutliveTheTable) {
  for (int round = 1; round <= 256; ++round) {
    // A new table per round shows that the count lives outside it: round 254 gives 254, round 255
    // gives 0, round 256 gives 1.
    HandleTable<Shared> table(HandleType::kMusic);
    ASSERT_EQ(table.Create()->Handle(), 5 << 26 | round % 255 << 18);
  }
}

TEST_F(HandleTest, RefusesStaleAndForeignValues) {
  const int stale = Create();
  EXPECT_EQ(DeleteHandleObject(stale), 0);
  EXPECT_EQ(DeleteHandleObject(stale), -1);
  const int live = Create();
  ASSERT_EQ(HandleIndexOf(live), HandleIndexOf(stale));
  EXPECT_EQ(GetHandleObject(live), table.Get(live));

  // The stale value names the same slot with an older check, and live ^ 1 << 26 differs in one
  // type bit.
  for (const int wrong : {stale, -1, 0, 1, live + 1, live + 100, live ^ 1 << 26, live | INT32_MIN}) {
    EXPECT_EQ(table.Get(wrong), nullptr) << wrong;
    EXPECT_EQ(GetHandleObject(wrong), nullptr) << wrong;
    EXPECT_EQ(IsHandleAsyncLoading(wrong), -1) << wrong;
  }
  EXPECT_EQ(log.Text(), "");
}

TEST_F(HandleTest, ReusesSlotsAsLateAsPossibleUntilFull) {
  std::vector<int> handles(100);
  std::ranges::generate(handles, [&] { return Create(); });
  EXPECT_EQ(table.Create(), nullptr);
  EXPECT_EQ(log.Text(), "Movieハンドルの数が限界数( 100 )に達していて新たなハンドルを作成できません\n");

  for (const int index : {0, 1, 2, 50, 99}) table.Delete(handles[index]);
  for (const int expected : {99, 2, 1, 0, 50}) EXPECT_EQ(HandleIndexOf(Create()), expected);
}

TEST_F(HandleTest, BringsADeletedValueBack) {
  const int first = Create();
  const int second = Create();
  table.Delete(first);
  EXPECT_EQ(table.CreateAs(first)->Handle(), first);
  // The value is in use again by now, so this call gets a new one instead.
  const int third = table.CreateAs(first)->Handle();
  EXPECT_EQ(third, first + 2);
  EXPECT_THAT(table.Handles(), ElementsAre(first, second, third));
  EXPECT_THAT(table.HandlesNewestFirst(), ElementsAre(third, first, second));
}

TEST_F(HandleTest, AnObjectMayOutliveADeletionButNotDeleteAll) {
  const std::size_t tableBlocks = GetTrackedAllocCount();
  const int handle = Create(3);
  const int kept = Create(9);
  int target = handle;
  SetHandleResetTarget(handle, &target);
  // Three users become two: the call reports 0, yet the object stays and the target keeps its
  // value.
  EXPECT_EQ(table.Delete(handle), 0);
  EXPECT_EQ(target, handle);

  table.DeleteAllExcept([](const Shared& object) { return object.users == 9; });
  EXPECT_EQ(target, -1);
  EXPECT_THAT(table.Handles(), ElementsAre(kept));
  table.DeleteAll();
  EXPECT_EQ(GetTrackedAllocCount(), tableBlocks);
}

// Each pass offers every handle once, so one that waits for a later one to go does not hold the end up for ever.
TEST_F(HandleTest, DeleteAllOffersEveryHandleInEachPass) {
  bool laterGone = false;
  Shared* const earlier = table.Create();
  Shared* const later = table.Create();
  earlier->waitsFor = &laterGone;
  later->gone = &laterGone;
  table.DeleteAll();
  EXPECT_TRUE(laterGone);
  EXPECT_EQ(table.Count(), 0);
}

TEST_F(HandleTest, HoldsUnderManyThreads) {
  const auto churn = [this] {
    int stale = kNoHandle;
    for (int i = 0; i < 2000; ++i) {
      Shared* const object = table.Create();
      // Six threads hold at most one object each, far below the 100 slots, so Create has no reason
      // to return null.
      const int handle = object->Handle();
      ASSERT_EQ(table.Get(handle), object);
      table.Peek(stale);
      // Deletion takes users down to 0, so a 1 here means that no half-deleted object is visited.
      table.ForEach([](Shared& each) { EXPECT_EQ(each.users, 1); });
      ASSERT_EQ(table.Delete(handle), 0);
      stale = handle;
    }
  };
  {
    std::jthread threads[6];
    for (auto& thread : threads) thread = std::jthread(churn);
  }
  EXPECT_EQ(table.Count(), 0);
}

}  // namespace
}  // namespace varur
