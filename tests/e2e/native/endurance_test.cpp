// The sample game under random keys for a long time: resets, saves, loads, changes of map and of screen mode. Nothing
// that it holds may grow, and at the end the tracked allocator must hold nothing.
//
// KEST_ENDURANCE_FRAMES sets the length (a short run by default) and KEST_ENDURANCE_SEED the keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "e2e/gauges.h"
#include "media/base/memory.h"
#include "media/graphics/graph.h"
#include "media/input/key_code.h"
#include "runtime/support/settings.h"
#include "support/played_sample/native/played_sample.h"

// The sanitizers' own count of the heap. Weak, so that a build without them still links. The name is theirs, and their
// headers that declare it do not come with GCC.
extern "C" __attribute__((weak)) std::size_t
__sanitizer_get_current_allocated_bytes();  // NOLINT(bugprone-reserved-identifier)

namespace test {
namespace {

using namespace sample;

constexpr int kSampleEvery = 500;  // frames
constexpr int kReportEvery = 100'000;
constexpr std::uint64_t kLongRun = 100'000;  // frames
constexpr std::int64_t kMiB = 1 << 20;

std::uint64_t Setting(const char* name, std::uint64_t otherwise) {
  const char* const text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

enum class Line { kSave, kLoad, kQuit };

// What the random keys did, so that a run can show that it went everywhere it should.
struct Tally {
  int resets = 0, saves = 0, loads = 0, mapChanges = 0, windowSizes = 0, fullScreens = 0, restarts = 0;
};

class RandomPlayer {
  static constexpr int kTurn = 64;  // actions
  static constexpr int kTitleFrames = 600;

 public:
  RandomPlayer(PlayedSample& played, std::uint64_t seed) : played_(played), random_(seed) {}

  // Runs one random action, of one frame or more. Every so often a reset and each change of screen mode come in turn,
  // so that even a short run has them all.
  void Act() {
    switch (++actions_ % kTurn) {
      case kTurn / 4: return Press(varur::key::kF4, tally_.windowSizes);
      case kTurn / 2: return Press(varur::key::kF11, tally_.fullScreens);
      case 0: return Reset();
    }
    const int roll = Roll(100);
    if (roll < 20) return Decide();
    if (roll < 30) return Tap(kCancelKey);
    Walk();
  }

  int Frames() const { return frames_; }
  // Once each kind of action has come once, every map and screen mode has had its first load.
  bool WarmedUp() const { return actions_ >= kTurn; }
  const Tally& Counts() const { return tally_; }

 private:
  int Roll(int below) { return std::uniform_int_distribution(0, below - 1)(random_); }

  // In the title and the pause menu the lines begin alike: save (or a new game), load, quit.
  std::optional<Line> LineToDecide() {
    const int mode = played_.Value(kMode);
    const int line = played_.Game().system.choiceSelection;
    if ((mode != kAtTitle && mode != kInMenu) || line < 0 || line > 2) return std::nullopt;
    return static_cast<Line>(line);
  }

  void Decide() {
    switch (LineToDecide().value_or(Line::kSave)) {
      case Line::kQuit: return Tap(kUpKey);  // The run is to stay in one program.
      case Line::kLoad: tally_.loads += std::filesystem::exists("Save/SaveData00.sav"); break;
      case Line::kSave: tally_.saves += played_.Value(kMode) == kInMenu; break;
    }
    Tap(kDecideKey);
  }

  // Mostly on in the same direction, so that the player gets from one map to the other now and then.
  void Walk() {
    static constexpr int kKeys[] = {kLeftKey, kRightKey, kUpKey, kDownKey};
    if (Roll(10) < 3) walkKey_ = kKeys[Roll(static_cast<int>(std::size(kKeys)))];
    PlayedGame::Hold(walkKey_);
    RunFrames(1 + Roll(90));
    PlayedGame::Hold(walkKey_, false);
  }

  // The title after a reset is always the same state, so what is held there may not change at all.
  void Reset() {
    Press(varur::key::kF12, tally_.resets);
    for (int frame = 0; frame < kTitleFrames; ++frame) {
      if (played_.Value(kMode) == kAtTitle && played_.Game().system.choiceSelection == 0) return onTitle();
      RunFrames(1);
    }
    ADD_FAILURE() << "the title did not come back after a reset";
  }

  void Press(int key, int& count) {
    ++count;
    Tap(key);
  }

  void Tap(int key) {
    PlayedGame::Hold(key);
    RunFrames(1);
    PlayedGame::Hold(key, false);
    RunFrames(1);
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      const int map = played_.Game().world.map.Id();
      if (!played_.RunFrames(1)) {
        ++tally_.restarts;
        ASSERT_TRUE(played_.Start()) << "the sample game does not start again";
      }
      ++frames_;
      tally_.mapChanges += played_.Game().world.map.Id() != map;
      if (frames_ % kSampleEvery == 0) onSample();
    }
  }

  PlayedSample& played_;
  std::mt19937_64 random_;
  int frames_ = 0;
  int actions_ = 0;
  int walkKey_ = kLeftKey;
  Tally tally_;

 public:
  std::function<void()> onSample = [] {};
  std::function<void()> onTitle = [] {};
};

TEST(Endurance, HoldsNoMoreAfterResetsLoadsAndMapChanges) {
  const std::uint64_t frames = Setting("KEST_ENDURANCE_FRAMES", 6'000);
  const std::uint64_t seed = Setting("KEST_ENDURANCE_SEED", 21);
  const int frameSkip = static_cast<int>(Setting("KEST_ENDURANCE_FRAME_SKIP", 0));
  ASSERT_GE(frames, 4u * kSampleEvery) << "too short to compare its quarters";

  // A leak of one block a reset or a load shows in the counts long before it shows in the sizes. The sounds that the
  // game keeps as it goes along are four blocks each (handle, playback, its list of buffers and the buffer).
  Gauge trackedBytes("tracked bytes", 2 * kMiB), trackedBlocks("tracked blocks", 270), graphs("graph handles", 20),
      heapBytes("heap bytes", 8 * kMiB);
  Gauge titleBytes("tracked bytes at the title", 64 << 10), titleBlocks("tracked blocks at the title", 8),
      titleGraphs("graph handles at the title", 0);
  {
    PlayedSample played;
    // Drawing only some frames makes a long run shorter, and leaves every step of the game as it was.
    kest::PlayerSettings().frameSkip = frameSkip;
    played.Game().screen.SetFrameSkip(frameSkip);
    RandomPlayer player(played, seed);
    player.onSample = [&] {
      if (!player.WarmedUp()) return;
      trackedBytes.Sample(static_cast<std::int64_t>(varur::GetTrackedAllocTotal()));
      trackedBlocks.Sample(static_cast<std::int64_t>(varur::GetTrackedAllocCount()));
      graphs.Sample(varur::GetGraphHandleCount());
      if (__sanitizer_get_current_allocated_bytes)
        heapBytes.Sample(static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes()));
      if (player.Frames() % kReportEvery == 0)
        std::cout << player.Frames() << " frames: " << trackedBytes.Last() << " tracked bytes in "
                  << trackedBlocks.Last() << " blocks, " << graphs.Last() << " graph handles, " << heapBytes.Last()
                  << " heap bytes" << std::endl;
    };
    player.onTitle = [&] {
      titleBytes.Sample(static_cast<std::int64_t>(varur::GetTrackedAllocTotal()));
      titleBlocks.Sample(static_cast<std::int64_t>(varur::GetTrackedAllocCount()));
      titleGraphs.Sample(varur::GetGraphHandleCount());
    };
    while (static_cast<std::uint64_t>(player.Frames()) < frames && !HasFatalFailure()) player.Act();

    const Tally& t = player.Counts();
    std::cout << "Seed " << seed << ": " << player.Frames() << " frames, " << t.resets << " resets, " << t.saves
              << " saves, " << t.loads << " loads, " << t.mapChanges << " changes of map, " << t.windowSizes
              << " window sizes, " << t.fullScreens << " switches to and from full screen, " << t.restarts
              << " restarts\n";
    EXPECT_GE(static_cast<std::uint64_t>(player.Frames()), frames);
    EXPECT_GT(t.resets, 0);
    EXPECT_GT(t.fullScreens, 0);
    // Only a long run is sure to have found its way through the menus and along the road.
    if (frames >= kLongRun) {
      EXPECT_GT(t.saves, 0);
      EXPECT_GT(t.loads, 0);
      EXPECT_GT(t.mapChanges, 0);
    }
    EXPECT_EQ(t.restarts, 0);
    EXPECT_EQ(played.ErrorLog(), "");
  }

  for (const Gauge* gauge :
       {&trackedBytes, &trackedBlocks, &graphs, &heapBytes, &titleBytes, &titleBlocks, &titleGraphs}) {
    if (gauge->SampleCount() == 0) continue;
    std::cout << gauge->Describe() << "\n";
    EXPECT_FALSE(gauge->Grew()) << gauge->Describe();
  }
  EXPECT_EQ(varur::GetTrackedAllocCount(), 0u) << "the tracked allocator still holds blocks at the end";
  EXPECT_EQ(varur::GetTrackedAllocTotal(), 0u);
}

}  // namespace
}  // namespace test
