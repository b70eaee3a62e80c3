/*
 * Records polled frames into a log, plays the log back and compares what comes out. The
 * constructor fixes the random state before Restart, so a fresh log opens with a known seed. Saved
 * turns the log into bytes and PlayBack starts a playback from such bytes, so recordings pass
 * through the save format on the way.
 */
#include <vector>

#include "input_fixture.h"
#include "runtime/support/random.h"
#include "support/runtime_doubles/error_recorder.h"

namespace kest {
namespace {

using namespace std::string_view_literals;

class Replay : public InputFixture {
 protected:
  Replay() {
    SetEngineRandomState(0x01020304);
    replay.Restart();
  }

  std::string Saved() const {
    varur::ByteWriter writer;
    replay.Log().WriteSave(writer);
    return std::string(varur::AsText(writer.Bytes()));
  }

  void PlayBack(const std::string& saved) {
    InputReplayLog log;
    varur::ByteReader reader(varur::AsBytes(saved));
    ASSERT_TRUE(log.ReadSave(reader));
    replay.StartPlayback(log);
    replay.Restart();
    input = {};
  }

  // What a game could tell about this frame.
  auto Observe() const {
    // EngineRandom moves the generator on, so Observe must be called equally often while recording
    // and while playing.
    return std::tuple(input.eightWay.held, input.fourWay.repeated, input.decide.pressed, input.cancel.heldFrames,
                      input.sub.held, input.trigger.held, EngineRandom());
  }

  test::ErrorRecorder errors;
};

TEST_F(Replay, IsSavedAsRunsOfAtMost240Frames) {
  for (int i = 0; i < 3; ++i) Poll({key::kZ});
  for (int i = 0; i < 241; ++i) Poll({key::kUp, key::kC});
  // After the first byte come the count 4 in little-endian order, the seed entry FA with
  // 0x01020304, then runs of length and buttons: 3 frames of 10, and 241 frames of 41 split into
  // F0 (240) and 01.
  EXPECT_EQ(Saved(), "\x01\x04\0\0\0\xFA\x04\x03\x02\x01\x03\x10\xF0\x41\x01\x41"sv);
}

TEST_F(Replay, PlaysBackTheSameButtonsAndNumbers) {
  std::vector<decltype(Observe())> recorded;
  for (int frame = 0; frame < 1000; ++frame) {
    constexpr int kKeys[] = {key::kUp, key::kDown, key::kLeft, key::kRight, key::kZ, key::kX, key::kC};
    devices.pad = PadState{.bits = frame / 50 % 2 ? kLeftTriggerBit : 0};
    Poll({kKeys[frame / 23 % 7], kKeys[frame / 97 % 7]});
    recorded.push_back(Observe());
    if (frame % 100 == 0) replay.Log().RecordSeedCheck();
  }

  const std::string saved = Saved();
  PlayBack(saved);
  for (const auto& expected : recorded) {
    Poll({key::kLeft, key::kSpace});
    ASSERT_EQ(Observe(), expected) << replay.PlayedFrames();
  }
  EXPECT_TRUE(input.deviceDecide.held);
  EXPECT_EQ(errors.Text(), "");
  // Every run has been played through; the seeds stay.
  InputReplayLog original;
  varur::ByteReader reader(varur::AsBytes(saved));
  ASSERT_TRUE(original.ReadSave(reader));
  ASSERT_EQ(replay.Log().Entries().size(), original.Entries().size());
  for (std::size_t i = 0; i < original.Entries().size(); ++i) {
    const auto [kind, value] = original.Entries()[i];
    // A kind below kSeed is the number of frames left in a run, so it has counted down to 0.
    EXPECT_EQ(replay.Log().Entries()[i].kind, kind < InputReplayLog::kSeed ? 0 : kind) << i;
    EXPECT_EQ(replay.Log().Entries()[i].value, value) << i;
  }
}

TEST_F(Replay, ASaveDuringPlaybackHoldsWhatIsStillToCome) {
  for (int i = 0; i < 3; ++i) Poll({key::kZ});
  Poll();
  PlayBack(Saved());
  Poll();
  Poll();
  // Two of the three kZ frames are spent, so the run length 03 has become 01.
  EXPECT_EQ(Saved(), "\x01\x03\0\0\0\xFA\x04\x03\x02\x01\x01\x10\x01\x00"sv);
}

TEST_F(Replay, ItsEndIsToldOnceAndDismissedWithTheRealKeys) {
  Poll();
  PlayBack(Saved());
  errors.whileShown = [&] {
    Poll({key::kZ});
    EXPECT_TRUE(input.decide.pressed);
  };
  Poll();
  EXPECT_FALSE(replay.ResetRequested());
  Poll();
  Poll();
  EXPECT_TRUE(replay.Playing() && replay.ResetRequested());
  EXPECT_EQ(errors.Text(), "The replay has ended\n\n\n");
  // Of the four polls since PlayBack, one of them inside the window, two count.
  EXPECT_EQ(replay.PlayedFrames(), 2);
}

TEST_F(Replay, AWrongSeedIsToldOnceAndCostsNoFrames) {
  SetEngineRandomState(5);
  for (int i = 0; i < 10; ++i) replay.Log().RecordSeedCheck();
  Poll({key::kUp});
  PlayBack(Saved());
  errors.whileShown = [&] { Poll(); };
  Poll();
  // 16909060 is 0x01020304, the seed that the playback restored; ten recorded checks give one
  // report.
  EXPECT_EQ(errors.Text(), "Random Seed differs Saved=5 Current=16909060\n\n\n");
  EXPECT_TRUE(input.up.held);
}

TEST_F(Replay, TheClickThatStartedItDoesNotRepeat) {
  input.forced.mouseButtons.left = true;
  input.forced.wheel = 2;
  input.forced.mouseX = 30;
  Poll();
  ASSERT_EQ(input.mouse.wheel, 2);
  ASSERT_EQ(input.mouse.delta.x, 30);
  // Started without PlayBack, which would clear input and so hide a click, wheel or motion left
  // over from the last frame.
  replay.StartPlayback(replay.Log());
  Poll();
  EXPECT_FALSE(input.mouse.left.pressed);
  EXPECT_EQ(input.mouse.wheel, 0);
  EXPECT_EQ(input.mouse.delta, varur::Point());
}

TEST_F(Replay, AnAbsentOrDamagedLogLeavesTheOldOne) {
  Poll({key::kZ});
  const std::string saved = Saved();
  const auto read = [&](std::string_view bytes) {
    varur::ByteReader reader(varur::AsBytes(bytes));
    return replay.Log().ReadSave(reader);
  };
  // A zero first byte means that no log was saved: reading succeeds and changes nothing.
  EXPECT_TRUE(read("\0"sv));
  // The count claims 0xFFFFFFFF entries, but a single pair of bytes follows.
  EXPECT_FALSE(read("\x01\xFF\xFF\xFF\xFF\x01\x01"));
  for (std::size_t size = 0; size < saved.size(); ++size) EXPECT_FALSE(read(saved.substr(0, size))) << size;
  EXPECT_EQ(Saved(), saved);
}

}  // namespace
}  // namespace kest
