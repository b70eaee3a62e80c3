// Records the buttons of every frame and plays them back. With the generator's seed that repeats a stretch of play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "media/base/bytes.h"

namespace kest {

// From bit 0: up, down, left, right, decide, cancel, sub, trigger.
using ButtonMask = std::uint8_t;

class InputReplayLog {
 public:
  // A kind below `kSeed` is a run of that many frames, and its value their mask.
  struct Entry {
    std::uint8_t kind;
    std::uint32_t value;
  };
  static constexpr std::uint8_t kSeed = 250;
  static constexpr std::uint8_t kSeedCheck = 251;

  // Begins with the generator's present state.
  InputReplayLog();

  void RecordFrame(ButtonMask mask);
  // Ends the run being recorded, which `Entries` does not list until then.
  void FlushRun();
  // Notes the state that the generator must have when playback gets here. Call it once a frame's logic is done.
  void RecordSeedCheck();

  // What is written includes the run still being recorded.
  void WriteSave(varur::ByteWriter& writer) const;
  // False when the data ends inside the log. Then, and when the save holds no log, this one stays as it was.
  bool ReadSave(varur::ByteReader& reader);

  const std::vector<Entry>& Entries() const { return entries_; }
  // Playback uses the log up, a frame at a time: a run that has been played through is left as 0 frames, so that a
  // save made meanwhile holds only what is still to come.
  std::vector<Entry>& Entries() { return entries_; }

 private:
  std::vector<Entry> entries_;
  Entry run_{};
};

// The log of the running game and whether it is being recorded or played. It outlives resets.
class InputReplay {
 public:
  // Takes the log of a loaded save. The caller then resets the game.
  void StartPlayback(InputReplayLog log);
  void StopPlayback();
  // At every reset: a playback rewinds the generator to its seed; otherwise a new log begins.
  void Restart();

  // False while one of the replay's own messages waits, so that the real devices dismiss it.
  bool Playing() const { return playing_ && !showingMessage_; }
  int PlayedFrames() const { return playedFrames_; }

  // Set at the end of the log, or by the player; the frame loop answers with `StopPlayback` and a reset.
  bool ResetRequested() const { return resetRequested_; }
  void RequestReset() { resetRequested_ = true; }

  // One of these per poll. Recording is ignored during a playback.
  void RecordFrame(ButtonMask mask);
  ButtonMask PlayReplayFrame();

  InputReplayLog& Log() { return log_; }
  const InputReplayLog& Log() const { return log_; }

 private:
  void CheckSeed(std::uint32_t saved);
  void ShowMessage(std::string_view message);

  InputReplayLog log_;
  std::size_t position_ = 0;
  int playedFrames_ = 0;
  bool playing_ = false;
  bool resetRequested_ = false;
  bool showingMessage_ = false;
};

}  // namespace kest
