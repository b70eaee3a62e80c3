// MIDI music, which an optional DLL beside the executable plays.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "runtime/data/basic_data.h"

namespace kest {

// This base class takes every call and plays nothing.
class MidiPlayer {
 public:
  static constexpr int kSilence = -127;

  virtual ~MidiPlayer() = default;

  // False when the game wants the library and it is missing. MIDI music is then passed over.
  virtual bool Available() const { return true; }
  virtual void OpenDevice(int /*device*/) {}

  // The play list. The library keeps its own copy of each file.
  virtual void AddToList(int /*listId*/, std::span<const std::byte> /*file*/) {}
  virtual void RemoveFromList(int /*listId*/) {}
  virtual void ClearMidiPlayList() {}

  virtual void Play(int /*listId*/, int /*positionMs*/, int /*keyShift*/) {}
  virtual void Stop() {}
  virtual void Pause() {}
  virtual void Restart() {}
  virtual void SetVolume(int /*fromSilenceToZero*/) {}
  virtual void SetTempo(int /*percent*/) {}

  virtual int PositionMs() const { return 0; }
  virtual int LengthMs(int /*listId*/) const { return 0; }
};

// Loads the library and opens its device if the game uses MIDI, and tells the player when it is missing. Never null.
std::unique_ptr<MidiPlayer> CreateMidiPlayer(const BasicData& basic);

// The seam: null when the library cannot be loaded.
std::unique_ptr<MidiPlayer> LoadMidiLibrary();

}  // namespace kest
