/*
 * Turns the keys into steps of the player and starts of events, and moves the player, the
 * followers and the view on by a frame. UpdateInput begins a step, and UpdateMotion carries it on
 * until it arrives. Both may start events by touch: the first when a step is blocked, the second
 * on arrival. The trail holds the player's recent places, newest first; it reveals a change of
 * position and tells the followers where to go.
 */
#include "runtime/world/player.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "runtime/support/input_state.h"
#include "runtime/world/traffic.h"
#include "runtime/world/walker.h"
#include "runtime/world/world.h"

namespace kest {
namespace {

constexpr int kWidestFollowerSpacing = 100;

}  // namespace

PlayerInput ReadPlayerInput(const InputState& input) {
  const ButtonSet<bool>& allowed = input.enabled.movement;
  const auto allowedPart = [&](KeypadDirection keypad) {
    const Point unit = UnitStep(DirectionFromKeypad(std::to_underlying(keypad)));
    // The axes are filtered separately: with left disabled, holding up and left still walks up.
    return DirectionOf({(unit.x < 0 ? allowed.left : allowed.right) ? unit.x : 0,
                        (unit.y < 0 ? allowed.up : allowed.down) ? unit.y : 0});
  };
  return {allowedPart(input.eightWay.held), allowedPart(input.fourWay.held), input.decide.pressed && allowed.decide};
}

Game_Player::Game_Player(const BasicData& basic) : Game_Character(kPlayerId, basic) {
  SetGraphicFile(basic.playerGraphic);
  for (int followerId = kFirstFollowerId; Game_Character & follower : followers) {
    follower = Game_Character(followerId--, basic);
    // This makes IsSolid false, so the followers do not stand in the way of others.
    follower.options |= kPassesThrough;
  }
}

void Game_Player::UpdateInput(const WorldContext& context, const PlayerInput& input) {
  World& world = context.world;
  if (world.mainFrame.Running() || IsFollowingForcedRoute()) return;
  // Also in mid-step: a press lasts one frame, and would otherwise be lost on someone who walks up and talks at once.
  if (input.action) StartEventInFront(world);
  // The frame is asked again because the action above may just have started an event, and the
  // player should not walk off from it.
  if (!world.mainFrame.Running() && !IsMoving()) Walk(context, fourWayMovement ? input.fourWay : input.eightWay);
}

void Game_Player::StartEventInFront(World& world) {
  const Point unit = UnitStep(direction);
  // Half a tile ahead is enough. From x = 10 facing right, the front is 11, which overlaps an
  // event at 12 but not one at 13.
  const Point front = {position.x + unit.x, position.y + unit.y};
  for (Game_Event& event : world.map.events) {
    if (!event.IsTriggeredBy(Trigger::kAction) || !world.map.Overlap(event.position, front)) continue;
    event.Face(Opposite(direction));
    // One event at most answers a press: the first match in the order of ids.
    return event.Start(world.mainFrame);
  }
}

// A diagonal that is blocked slides along the obstacle.
void Game_Player::Walk(const WorldContext& context, Direction toward) {
  if (toward == Direction::kNone) return;
  const Point unit = UnitStep(toward);
  Traffic traffic(context.world);
  if (traffic.TryStep(*this, toward)) return;
  if (IsDiagonal(toward) &&
      (traffic.TryStep(*this, DirectionOf({unit.x, 0})) || traffic.TryStep(*this, DirectionOf({0, unit.y})))) {
    return;
  }
  // Reached when no step was possible. A solid event keeps the player from ever overlapping it, so
  // contact is tested at the place the step would have led to.
  TouchEvents(context.world, position, {position.x + unit.x * stepSize, position.y + unit.y * stepSize});
}

// Only a new contact counts, so the player can walk across an event, or off the one a transfer put it on.
void Game_Player::TouchEvents(World& world, Point from, Point to) const {
  for (const Game_Event& event : world.map.events) {
    const bool touchable = event.IsTriggeredBy(Trigger::kPlayerTouch) || event.IsTriggeredBy(Trigger::kEventTouch);
    if (touchable && world.map.Overlap(event.position, to) && !world.map.Overlap(event.position, from)) {
      return event.Start(world.mainFrame);
    }
  }
}

void Game_Player::UpdateMotion(const WorldContext& context) {
  Game_Map& map = context.world.map;
  const MovementSettings settings = context.host.GetMovementSettings();
  // A save may come from before the map was edited to be smaller.
  if (map.Id() != Game_Map::kNone && !map.IsInside(position)) PlacePlayer(context, position);
  Walker walker(context);
  walker.FollowForcedRoute(*this);
  // The trail begins with the position seen in the last frame, so a difference reveals a step, a
  // jump or a transfer since then.
  const bool displaced = trail_.empty() || trail_.front() != position;
  if (displaced) LeadFollowers(map, std::clamp(settings.followerSpacing, 0, kWidestFollowerSpacing));

  for (Game_Character& follower : followers) {
    walker.FollowForcedRoute(follower);
    follower.Advance();
  }
  // Noted before Advance, which may finish the step. Asked afterwards, the last frame of a step
  // would neither scroll the view nor count as an arrival.
  const bool underway = IsBetweenPlaces();
  Advance();
  if (underway || displaced) map.CenterOn(*this, settings.playerCenterOffset);
  // trail_[1] is the place the step came from. It does not exist just after GatherFollowers, hence
  // the check of the size.
  if (underway && !IsMoving() && trail_.size() > 1) TouchEvents(context.world, trail_[1], position);
}

void Game_Player::LeadFollowers(const Game_Map& map, int spacing) {
  trail_.insert(trail_.begin(), position);
  // The last follower needs kFollowerCount * spacing + 1 places. One more keeps the previous place
  // available even with a spacing of 0.
  trail_.resize(std::min<std::size_t>(trail_.size(), kFollowerCount * spacing + 2));

  std::size_t stepsBehind = 0;
  for (Game_Character& follower : followers) {
    // With a spacing of 2 and a trail of 4 places, the followers take the indices 2, 3, 3 and so
    // on: a short trail gathers them at its oldest place.
    stepsBehind = std::min(stepsBehind + spacing, trail_.size() - 1);
    const Point offset = map.Offset(follower.position, trail_[stepsBehind]);
    if (offset == Point{} || follower.IsFollowingForcedRoute()) continue;
    follower.speed = speed;
    follower.Face(DirectionOf(offset));
    // A follower more than one step away, for instance after a route of its own, catches up with a
    // jump.
    if (std::max(std::abs(offset.x), std::abs(offset.y)) <= stepSize) {
      follower.BeginStep(map, offset);
    } else {
      follower.BeginJump(map, offset);
    }
  }
}

void Game_Player::GatherFollowers(const Game_Map& map) {
  // Starting the trail afresh keeps the followers from heading for places the player left before.
  trail_ = {position};
  for (Game_Character& follower : followers) {
    follower.MoveTo(map, position);
    follower.Face(direction);
  }
}

// The trail is saved because the followers would otherwise close up on the player after a load.
void Visit(SaveBuffer& buffer, Game_Player& player) {
  buffer(static_cast<Game_Character&>(player), player.followers, player.trail_);
  for (Point& place : player.trail_) {
    buffer.Limit(place.x, 0, 2 * TileLayers::kMaxSide);
    buffer.Limit(place.y, 0, 2 * TileLayers::kMaxSide);
  }
}

}  // namespace kest
