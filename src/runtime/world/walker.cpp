/*
 * Moves characters along a forced route, or events in the way their page asks. A character is left
 * alone until its step and its pause are over; then route commands run up to the first one that
 * takes time or is blocked, and the place in the route is remembered for the next call. Steps and
 * jumps go through Traffic, which may turn them down. Operands are variable ids, read in the scope
 * of the moving character.
 */
#include "runtime/world/walker.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/random.h"
#include "runtime/world/variables.h"

namespace kest {
namespace {

// The rest between an event's own moves, by its page's frequency.
constexpr int kPauseFrames[kFastestLevel + 1] = {120, 90, 60, 30, 15, 8, 0};

bool IsReady(const Game_Character& character) { return !character.IsMoving() && character.pauseFrames <= 0; }

// On a tie the horizontal part wins: (4, -4) gives (4, 0).
Point LongerPart(Point offset) {
  return std::abs(offset.x) >= std::abs(offset.y) ? Point{offset.x, 0} : Point{0, offset.y};
}

}  // namespace

void Walker::FollowForcedRoute(Game_Character& character) {
  if (!character.forcedRoute || !IsReady(character)) return;
  auto& [route, next] = *character.forcedRoute;
  FollowRoute(character, route, next);
  // An empty route counts as not repeating, or it would never be given up.
  const bool repeats = (route.flags & kRouteRepeats) && !route.commands.empty();
  // The route is kept until its last step or wait is over, so the character is not released
  // halfway. The reset comes last because route and next refer into what it destroys.
  if (!repeats && std::cmp_greater_equal(next, route.commands.size()) && IsReady(character)) {
    character.forcedRoute.reset();
  }
}

void Walker::FollowPage(Game_Event& event) {
  if (!event.Page() || !IsReady(event)) return;
  const MoveRoute& route = event.Page()->route;
  switch (route.type) {
    case MoveType::kStill: return;
    case MoveType::kRoute: FollowRoute(event, route, event.nextRouteCommand); break;
    case MoveType::kRandom: StepRandomly(event); break;
    case MoveType::kTowardPlayer: StepAlong(event, OffsetToPlayer(event)); break;
  }
  // Keeps a longer wait that the route itself has set: at frequency 2 the rest is 60 frames, but a
  // wait of 100 stays 100. The frequency must lie within the table.
  event.pauseFrames = std::max(event.pauseFrames, kPauseFrames[route.frequency]);
}

void Walker::FollowRoute(Game_Character& character, const MoveRoute& route, int& next) {
  const int count = static_cast<int>(route.commands.size());
  // Once round at most, since a repeating route may hold nothing that takes time.
  for (int run = 0; run < count; ++run) {
    if (next >= count && !(route.flags & kRouteRepeats)) return;
    // With 3 instant commands and next at 2, a repeating route runs 2, 0 and 1, then stops until
    // the next call.
    if (next >= count) next = 0;
    const Outcome outcome = Run(character, route.commands[next]);
    // A blocked command stays the next one and is tried again, unless the route skips such steps.
    // Either way this call ends with it.
    if (outcome != Outcome::kBlocked || (route.flags & kRouteSkipsBlockedSteps)) ++next;
    if (outcome != Outcome::kInstant) return;
  }
}

Walker::Outcome Walker::Run(Game_Character& character, const MoveCommand& command) {
  const auto moved = [](bool began) { return began ? Outcome::kTakesTime : Outcome::kBlocked; };
  const auto value = [&](VariableId id) { return ValueOf(character, id); };
  const auto halfTiles = [&](VariableId id) {
    // Clamped first so that the doubling cannot overflow.
    return 2 * std::clamp(value(id), -TileLayers::kMaxSide, TileLayers::kMaxSide);
  };
  const Point toPlayer = OffsetToPlayer(character);

  switch (command.code) {
    case MoveCode::kStep: {
      const Direction toward = DirectionFromKeypad(value(command.a));
      // No direction counts as done, since TryStep() would refuse it and the route could stick at
      // this command.
      return moved(toward == Direction::kNone || traffic_.TryStep(character, toward));
    }
    case MoveCode::kStepRandom: return moved(StepRandomly(character));
    case MoveCode::kStepTowardPlayer: return moved(StepAlong(character, toPlayer));
    case MoveCode::kStepAwayFromPlayer: return moved(StepAlong(character, {-toPlayer.x, -toPlayer.y}));
    case MoveCode::kStepForward: return moved(traffic_.TryStep(character, character.direction));
    case MoveCode::kJump: return moved(traffic_.TryJump(character, {halfTiles(command.a), halfTiles(command.b)}));
    case MoveCode::kWait: character.pauseFrames = value(command.a); return Outcome::kTakesTime;
    default: Change(character, command); return Outcome::kInstant;
  }
}

void Walker::Change(Game_Character& character, const MoveCommand& command) {
  // Comes before the others because command.a is the target here, not a value to read.
  if (command.code == MoveCode::kSetVariable) {
    if (!CanUse(character, command.a)) return;
    return SetVariableNumber(context_, command.a, ValueOf(character, command.b), ScopeOf(character));
  }
  const int value = ValueOf(character, command.a);
  switch (command.code) {
    case MoveCode::kFace: return character.Turn(DirectionFromKeypad(value));
    case MoveCode::kFacePlayer: return character.Turn(DirectionOf(LongerPart(OffsetToPlayer(character))));
    case MoveCode::kSetGraphic: return character.SetGraphicFile(command.text);
    case MoveCode::kSetSpeed: character.speed = std::clamp(value, 0, kFastestLevel); break;
    case MoveCode::kSetOpacity: character.opacity = std::clamp(value, 0, 255); break;
    case MoveCode::kSetOption:
      // The value is a mask: with options at 5, switching on mask 2 gives 7 and switching off mask
      // 4 gives 1.
      character.options = ValueOf(character, command.b) != 0 ? character.options | value : character.options & ~value;
      break;
    default: break;
  }
}

bool Walker::StepRandomly(Game_Character& character) {
  constexpr Direction kStraight[] = {Direction::kDown, Direction::kLeft, Direction::kRight, Direction::kUp};
  // There is one try only; a blocked direction is not replaced by another.
  return traffic_.TryStep(character, kStraight[EngineRandom() % std::size(kStraight)]);
}

// Along the longer part of the offset, or else the shorter.
bool Walker::StepAlong(Game_Character& character, Point offset) {
  const Point longer = LongerPart(offset);
  // For the offset (6, -4) the tries go along (6, 0) and then (0, -4).
  if (traffic_.TryStep(character, DirectionOf(longer))) return true;
  if (traffic_.TryStep(character, DirectionOf({offset.x - longer.x, offset.y - longer.y}))) return true;
  // The failed second try may have turned the character toward the shorter part, so it is faced
  // back.
  character.Face(DirectionOf(longer));
  return false;
}

Point Walker::OffsetToPlayer(const Game_Character& character) const {
  return context_.world.map.Offset(character.position, context_.world.player.position);
}

VariableScope Walker::ScopeOf(const Game_Character& character) const {
  // Ids below -1 become the -1 that stands for no event.
  return {.mapId = context_.world.map.Id(), .mapEventId = std::max(character.id, -1)};
}

// A route outlasts the command that gave it, so the only self variables it has are those of the moving event.
bool Walker::CanUse(const Game_Character& character, VariableId id) const {
  if (DecodeVariableId(id, ScopeOf(character)).kind != VariableAddress::Kind::kNoOwner) return true;
  // Decoding again with a pretended common event tells the two cases apart, as only a common self
  // variable then finds an owner. Nothing is read from event 0.
  const bool isCommonSelf = DecodeVariableId(id, {.commonEventId = 0}).kind == VariableAddress::Kind::kCommonSelf;
  ShowErrorWindow(isCommonSelf ? GetMessageText("[動作指定]ではコモンセルフ変数を利用できません。")
                               : GetMessageText("[動作指定]主人公あるいは仲間に対してはセルフ変数を利用できません。"));
  return false;
}

int Walker::ValueOf(const Game_Character& character, VariableId id) const {
  // A refused id gives 0 without reaching GetVariableNumber(), which would report it a second
  // time.
  return CanUse(character, id) ? GetVariableNumber(context_, id, ScopeOf(character)) : 0;
}

}  // namespace kest
