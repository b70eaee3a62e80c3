// A built game, loaded from a scratch folder and standing at its start position, with no interpreter behind it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/world/variables.h"
#include "runtime/world/world.h"
#include "support/game_builder/game_builder.h"
#include "support/harness/files.h"

namespace test {

// Keeps system values in maps, and knows just enough commands to show who ran when.
class RecordingHost : public kest::WorldHost {
 public:
  static kest::EventCommand Mark(int mark) { return {{kMark, mark}}; }
  static kest::EventCommand Wait(int frames) { return {{kWait, frames}}; }
  static kest::EventCommand Set(kest::VariableId id, int value) { return {{kSet, id, value}}; }

  RecordingHost(kest::World& world, kest::GameData& data) : context{world, data, *this} {}

  void RunFrame(kest::InterpreterFrame& frame) override;
  void ResetCommandCounter() override {}
  int GetSystemVariable(int n) override { return systemVariables[n]; }
  void SetSystemVariable(int n, int value) override { systemVariables[n] = value; }
  std::string GetSystemString(int n) override { return systemStrings[n]; }
  void SetSystemString(int n, std::string text) override { systemStrings[n] = std::move(text); }
  kest::MovementSettings GetMovementSettings() override { return movement; }
  void ShowDistantView(const std::string& file) override { distantView = file; }
  void PlayMapSound(SoundChannel channel, const kest::MapSound& sound) override { sounds[channel] = sound.file; }

  const kest::WorldContext context;
  std::vector<int> marks;
  std::map<int, int> systemVariables;
  std::map<int, std::string> systemStrings;
  kest::MovementSettings movement;
  std::string distantView;
  std::map<SoundChannel, std::string> sounds;

 private:
  enum Code { kMark, kWait, kSet };
};

// The scratch folder is the current one, and the game lies in its "Data/". Throws when the game does not load.
class TestWorld {
 public:
  explicit TestWorld(const GameBuilder& game);

  void Transfer(int mapId, kest::Point tile);
  // Frames of the world's part of the game's step, with `input` held.
  void Step(int frames = 1, const kest::PlayerInput& input = {});
  void Walk(kest::Direction toward, int frames) { Step(frames, {toward, toward}); }

  ScratchFolder folder;
  kest::GameData data;
  kest::World world;
  RecordingHost host{world, data};
  const kest::WorldContext& context = host.context;
};

}  // namespace test
