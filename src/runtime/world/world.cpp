/*
 * Advances the world by one frame and keeps its list of parallel common events in step with the
 * data. UpdateEvents does the map's share and then settles which common events belong in
 * `parallelCommonEvents`, which RunParallelCommonEvents runs. That list stays sorted by owner id,
 * as the lookups and the merge need. PlacePlayer sets `playerTransferred`, and the next
 * UpdateEvents clears it and leaves out movement that once.
 */
#include "runtime/world/world.h"

#include <algorithm>
#include <utility>

#include "runtime/support/game_profile.h"
#include "runtime/world/variables.h"
#include "runtime/world/walker.h"

namespace kest {
namespace {

VariableScope ScopeOfCommonEvent(const World& world, int id) { return {.mapId = world.map.Id(), .commonEventId = id}; }

// Where the frame of that parallel common event is, or belongs.
auto PlaceOfCommonEvent(World& world, int id) {
  // Gives the first frame whose id is not below `id`, which may be another event's or the end:
  // with ids 2 and 5, asking for 3 gives the frame of 5. FindFrame therefore compares the owner as
  // well.
  return std::ranges::lower_bound(world.parallelCommonEvents, id, {},
                                  [](const InterpreterFrame& frame) { return frame.owner.id; });
}

bool IsTriggered(const WorldContext& context, const CommonEvent& event, CommonTrigger trigger) {
  return event.trigger == trigger && event.commands &&
         Holds(context, event.condition, ScopeOfCommonEvent(context.world, event.id));
}

// Common events come before those of the map.
void StartAutomaticEvent(const WorldContext& context) {
  World& world = context.world;
  if (world.mainFrame.Running()) return;
  // The search begins at the front each time, so an event whose condition still holds after it
  // ends starts again and keeps those behind it waiting.
  for (const CommonEvent& event : context.data.commonEvents.events) {
    if (!IsTriggered(context, event, CommonTrigger::kAutomatic)) continue;
    return world.mainFrame.Start(event.commands, ScopeOfCommonEvent(world, event.id));
  }
  for (const Game_Event& event : world.map.events) {
    if (event.IsTriggeredBy(Trigger::kAutomatic)) return event.Start(world.mainFrame);
  }
}

// A frame whose condition has ceased to hold is dropped where it stands.
void ChooseParallelCommonEvents(const WorldContext& context) {
  std::vector<InterpreterFrame>& frames = context.world.parallelCommonEvents;
  auto place = frames.begin();
  // Walks events and frames side by side, which needs the events by rising id too. With frames 2
  // and 5, and events 2, 3 and 5 of which 2 no longer holds, 2 is erased, 3 is inserted before 5,
  // and 5 keeps its progress.
  for (const CommonEvent& event : context.data.commonEvents.events) {
    const bool listed = place != frames.end() && place->owner.id == event.id;
    if (IsTriggered(context, event, CommonTrigger::kParallel)) {
      // Only the owner is set; RunParallelCommonEvents starts the commands. Inserting and erasing
      // invalidate `place`, so it is taken from what they return.
      if (!listed) place = frames.insert(place, {.owner = {FrameOwner::Kind::kCommonEvent, event.id}});
      ++place;
    } else if (listed) {
      place = frames.erase(place);
    }
  }
  frames.erase(place, frames.end());
}

void MoveEvents(const WorldContext& context) {
  World& world = context.world;
  const Point diagonalSpeed = context.host.GetMovementSettings().diagonalSpeedPercent;
  const VariableScope& running = world.mainFrame.scope;
  Walker walker(context);
  for (Game_Event& event : world.map.events) {
    // The id counts only together with its map. An engaged event gets no movement from its page,
    // but a forced route and a move under way go on.
    const bool engaged = running.mapEventId == event.id && running.mapId == world.map.Id();
    if (event.IsFollowingForcedRoute()) {
      walker.FollowForcedRoute(event);
    } else if (!engaged) {
      walker.FollowPage(event);
    }
    event.Advance(diagonalSpeed);
  }
}

void RunParallelMapEvents(const WorldContext& context) {
  for (Game_Event& event : context.world.map.events) {
    if (!event.IsTriggeredBy(Trigger::kParallel)) continue;
    if (!event.frame.Running()) event.frame.Start(event.Page()->commands, event.Scope());
    context.host.RunFrame(event.frame);
  }
}

}  // namespace

Game_Character* World::FindCharacter(int characterId) {
  if (characterId >= 0) return map.FindEvent(characterId);
  if (characterId == kPlayerId) return &player;
  const auto follower = std::ranges::find(player.followers, characterId, &Game_Character::id);
  return follower == player.followers.end() ? nullptr : &*follower;
}

InterpreterFrame* World::FindFrame(const FrameOwner& owner) {
  if (owner.kind == FrameOwner::Kind::kMain) return &mainFrame.Innermost();
  if (owner.kind == FrameOwner::Kind::kMapEvent) {
    Game_Event* event = map.FindEvent(owner.id);
    return event && event->frame.owner == owner ? &event->frame.Innermost() : nullptr;
  }
  const auto frame = PlaceOfCommonEvent(*this, owner.id);
  return frame != parallelCommonEvents.end() && frame->owner == owner ? &frame->Innermost() : nullptr;
}

void Visit(SaveBuffer& buffer, World& world) {
  buffer(world.variables, world.map, world.player, world.mainFrame, world.parallelCommonEvents);
  int previousId = -1;
  for (const InterpreterFrame& frame : world.parallelCommonEvents) {
    // The exchange hands back the id before this one, so 2, 5 passes while 5, 5 and 5, 2 fail.
    // Starting from -1 also turns down negative ids.
    buffer.Require(frame.owner.id > std::exchange(previousId, frame.owner.id));
  }
}

void UpdateEvents(const WorldContext& context, Appearance appearance) {
  Game_Map& map = context.world.map;
  context.host.ResetCommandCounter();
  for (Game_Event& event : map.events) event.RefreshPage(context, appearance);
  // Comes before the movement, so that an event begun here already counts as engaged in
  // MoveEvents.
  StartAutomaticEvent(context);
  if (!std::exchange(context.world.playerTransferred, false)) {
    map.animationTimer = (map.animationTimer + FrameDivisor()) % Game_Map::kAnimationPeriod;
    MoveEvents(context);
  }
  RunParallelMapEvents(context);
  ChooseParallelCommonEvents(context);
}

void RunParallelCommonEvents(const WorldContext& context) {
  for (InterpreterFrame& frame : context.world.parallelCommonEvents) {
    // When the data has no such event, a running frame still goes on and an idle one is passed
    // over.
    const CommonEvent* event = context.data.commonEvents.Find(frame.owner.id);
    if (!frame.Running() && event) frame.Start(event->commands, ScopeOfCommonEvent(context.world, event->id));
    if (frame.Running()) context.host.RunFrame(frame);
  }
}

void PlacePlayer(const WorldContext& context, Point halfTiles, Followers followers) {
  World& world = context.world;
  world.player.MoveTo(world.map, halfTiles);
  if (followers == Followers::kGathered) world.player.GatherFollowers(world.map);
  world.map.CenterOn(world.player, context.host.GetMovementSettings().playerCenterOffset);
  world.playerTransferred = true;
}

void ReloadTestPlayData(const WorldContext& context) {
  GameData& data = context.data;
  World& world = context.world;
  LoadCommonEvents(data.commonEvents);
  // Read into a spare first, so that a failed load touches neither database.
  if (Databases loaded; LoadDatabases(loaded)) {
    data.databases.system = std::move(loaded.system);
    data.databases.user = std::move(loaded.user);
  }
  LoadTileSets(data.tileSets);
  // Emptied so that the next UpdateEvents lists the events afresh, with frames that have not
  // started.
  world.parallelCommonEvents.clear();
  if (world.map.Id() != Game_Map::kNone && world.map.Setup(context, world.map.Id())) {
    PlacePlayer(context, world.player.position);
  }
}

}  // namespace kest
