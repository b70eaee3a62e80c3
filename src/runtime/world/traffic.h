// Decides who may move where. It lives for one update, so it needs no keeping in step with the world.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/world/world.h"

namespace kest {

class Traffic {
 public:
  explicit Traffic(World& world) : world_(world) {}

  // These begin the move if nothing is in the way. The character faces that way in any case. An event that walks into
  // the player is started if its page asks for that.
  bool TryStep(Game_Character& mover, Direction toward);
  bool TryJump(Game_Character& mover, Point offset);

 private:
  // A chained hash of the events by position, built at the first question. A mover is filed again at its new place;
  // the old entry does no harm, since answers come from the characters themselves.
  struct Entry {
    const Game_Character* character;
    int next;
  };

  bool IsPathFree(const Game_Character& mover, Point unit);
  bool IsFree(const Game_Character& mover, Point target);
  bool Blocks(const Game_Character& other, const Game_Character& mover, Point target) const;
  bool IsBlockedByEvent(const Game_Character& mover, Point target);
  void TouchPlayer(const Game_Character& mover, Point target);

  void FileEvents();
  void File(const Game_Character& character);
  int& BucketOf(Point position);

  World& world_;
  std::vector<int> buckets_;
  std::vector<Entry> entries_;
};

}  // namespace kest
