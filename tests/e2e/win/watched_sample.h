// The sample game under the real Engine.exe, with one event added that writes the game's state to a file. So a test can
// wait for every key to take effect, however slow the machine is.
#pragma once

#include <ostream>

#include "runtime/interpreter/command_codes.h"
#include "sample/sample_game.h"
#include "support/installed_game/win/installed_game.h"

namespace test {

struct SampleState {
  static constexpr int kNoChoice = -1;

  int map = -1;
  kest::Point tile;
  kest::Point followerTile;
  int mode = 0;
  int quest = 0;
  int choiceLine = kNoChoice;
  int heldButtons = 0;

  friend bool operator==(const SampleState&, const SampleState&) = default;
  friend std::ostream& operator<<(std::ostream& out, const SampleState& state);
};

// Each step throws if the game does not follow.
class WatchedSample : public InstalledGame {
 public:
  WatchedSample(const std::filesystem::path& folderName, Packing packing);

  SampleState State() const;
  void Await(const std::function<bool(const SampleState&)>& condition) const;

  void StartToTitle();
  // Down until the game has seen it, and then up until it has seen that.
  void Tap(kest::ButtonBit button);
  void MoveCursorTo(int line);
  void Choose(int line);
  // The place must be one where something stops the walk.
  void WalkTo(kest::ButtonBit direction, sample::Map map, kest::Point tile);
  // Answers everything with the one button, until the player can walk again.
  void FinishScene(kest::ButtonBit button);

 private:
  void Expect(bool happened) const;
};

}  // namespace test
