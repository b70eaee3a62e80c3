/*
 * Writes a built game to disk and reads it back through the runtime's own loaders, so that a test
 * also covers the file formats. The constructor then moves the player to the start position, and
 * Step advances the world one frame at a time. RecordingHost stands in for the interpreter and
 * notes marks in the order they run.
 */
#include "support/game_builder/test_world.h"

#include <stdexcept>
#include <utility>

namespace test {

// Runs commands until a wait or the end of the list. A wait of 3 set in one call lets the next
// command run in the third call after it.
void RecordingHost::RunFrame(kest::InterpreterFrame& frame) {
  if (!frame.Running()) return;
  if (frame.waitFrames > 0) {
    --frame.waitFrames;
    if (frame.waitFrames > 0) return;
  }
  while (std::cmp_less(frame.line, frame.commands->commands.size())) {
    const std::vector<int>& numbers = frame.commands->commands[frame.line++].numbers;
    if (numbers[0] == kMark) marks.push_back(numbers[1]);
    if (numbers[0] == kSet) kest::SetVariableNumber(context, numbers[1], numbers[2], frame.scope);
    if (numbers[0] == kWait) {
      frame.waitFrames = numbers[1];
      return;
    }
  }
  frame.Reset();
}

TestWorld::TestWorld(const GameBuilder& game) {
  game.WriteTo("Data");
  if (!data.basic.Load("Data/BasicData/Game.dat", kest::BasicData::IfMissing::kStaySilent) ||
      !LoadDatabases(data.databases) || !LoadCommonEvents(data.commonEvents) || !LoadTileSets(data.tileSets)) {
    throw std::runtime_error("The game does not load");
  }
  world = kest::World(data.basic);
  const auto start = [&](int item) { return data.databases.system.GetInt(kest::system_type::kPositions, 0, item); };
  // Items 0, 1 and 2 of the start position are the map's id, x and y.
  if (!game.maps.empty()) Transfer(start(0), {start(1), start(2)});
}

void TestWorld::Transfer(int mapId, kest::Point tile) {
  if (mapId != world.map.Id()) {
    if (!world.map.Setup(context, mapId)) throw std::runtime_error("The map does not load");
    world.map.PlayMapMusic(host);
  }
  // The player is placed in half tiles, so tile {3, 4} becomes {6, 8}.
  PlacePlayer(context, {2 * tile.x, 2 * tile.y});
  UpdateEvents(context);
}

void TestWorld::Step(int frames, const kest::PlayerInput& input) {
  for (int frame = 0; frame < frames; ++frame) {
    UpdateEvents(context);
    world.player.UpdateInput(context, input);
    host.RunFrame(world.mainFrame);
    RunParallelCommonEvents(context);
    world.player.UpdateMotion(context);
  }
}

}  // namespace test
