// The player and the five followers that walk in its footsteps.
#pragma once

#include <array>
#include <vector>

#include "runtime/world/character.h"
#include "runtime/world/world_context.h"

namespace kest {

struct InputState;

// What the keys ask of the player in this frame.
struct PlayerInput {
  Direction eightWay = Direction::kNone;
  Direction fourWay = Direction::kNone;
  bool action = false;  // Newly pressed.
};

// Leaves out what commands have switched off for the player's character.
PlayerInput ReadPlayerInput(const InputState& input);

class Game_Player : public Game_Character {
 public:
  static constexpr int kFollowerCount = 5;

  Game_Player() : Game_Player(BasicData{}) {}
  // With the graphic and the way of moving that the basic data gives. A follower shows once it has a graphic.
  explicit Game_Player(const BasicData& basic);

  // The two halves of a frame. The first begins a step or starts the event in front, unless an event or a forced route
  // has the player. The second moves the party on, scrolls the map and starts the event that the player walked onto.
  void UpdateInput(const WorldContext& context, const PlayerInput& input);
  void UpdateMotion(const WorldContext& context);

  // Moves all followers onto the player's position.
  void GatherFollowers(const Game_Map& map);

  friend void Visit(SaveBuffer& buffer, Game_Player& player);

  std::array<Game_Character, kFollowerCount> followers;

 private:
  void Walk(const WorldContext& context, Direction toward);
  void LeadFollowers(const Game_Map& map, int spacing);
  void StartEventInFront(World& world);
  void TouchEvents(World& world, Point from, Point to) const;

  std::vector<Point> trail_;  // The places that the player has stepped to, the latest first.
};

}  // namespace kest
