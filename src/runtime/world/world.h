// The state of the game's world as one value. It holds no pointers into itself, so it can be copied for a save, or
// loaded into a spare and moved in.
#pragma once

#include <vector>

#include "runtime/data/save_buffer.h"
#include "runtime/world/interpreter_frame.h"
#include "runtime/world/map.h"
#include "runtime/world/player.h"
#include "runtime/world/variable_store.h"
#include "runtime/world/world_context.h"

namespace kest {

struct World {
  World() = default;
  explicit World(const BasicData& basic) : player(basic) {}

  // These return null when there is none (any more). The frame is the innermost of its chain.
  Game_Character* FindCharacter(int characterId);
  InterpreterFrame* FindFrame(const FrameOwner& owner);

  VariableStore variables;
  Game_Map map;
  Game_Player player;
  InterpreterFrame mainFrame;                          // Runs one event at a time, and holds the player meanwhile.
  std::vector<InterpreterFrame> parallelCommonEvents;  // Those whose condition holds, by rising `owner.id`.
  bool playerTransferred = false;                      // Since the last UpdateEvents.
};

// After reading, and before moving the world in, call `map.ReloadTileLayers`.
void Visit(SaveBuffer& buffer, World& world);

// One frame of the map's events: chooses pages, starts automatic events, moves the events and runs the parallel ones,
// and decides which common events run in parallel. The extra call after a transfer moves nobody.
void UpdateEvents(const WorldContext& context, Appearance appearance = Appearance::kFromPage);

// One frame of each parallel common event. One that has ended starts over.
void RunParallelCommonEvents(const WorldContext& context);

// A transfer leaves the followers where they were until the new map's events have had their update, and then gathers
// them itself.
enum class Followers { kGathered, kLeftBehind };

// Puts the player at rest on the current map and scrolls there.
void PlacePlayer(const WorldContext& context, Point halfTiles, Followers followers = Followers::kGathered);

// Reads the common events, the system and user databases and the tile sets again and rebuilds the current map. What
// cannot be read is reported and stays as it was.
void ReloadTestPlayData(const WorldContext& context);

}  // namespace kest
