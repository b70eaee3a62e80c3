// Carries out move routes and the movement that event pages ask for.
#pragma once

#include "runtime/world/traffic.h"
#include "runtime/world/world.h"

namespace kest {

// Lives for one update. Each call does nothing until the character has finished its last move and its pause.
class Walker {
 public:
  explicit Walker(const WorldContext& context) : context_(context), traffic_(context.world) {}

  void FollowForcedRoute(Game_Character& character);
  void FollowPage(Game_Event& event);

 private:
  enum class Outcome { kInstant, kTakesTime, kBlocked };

  // Runs commands from `next` on until one takes time or the route ends.
  void FollowRoute(Game_Character& character, const MoveRoute& route, int& next);
  Outcome Run(Game_Character& character, const MoveCommand& command);
  void Change(Game_Character& character, const MoveCommand& command);
  bool StepRandomly(Game_Character& character);
  bool StepAlong(Game_Character& character, Point offset);

  Point OffsetToPlayer(const Game_Character& character) const;
  VariableScope ScopeOf(const Game_Character& character) const;
  bool CanUse(const Game_Character& character, VariableId id) const;
  int ValueOf(const Game_Character& character, VariableId id) const;

  const WorldContext& context_;
  Traffic traffic_;
};

}  // namespace kest
