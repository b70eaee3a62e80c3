/*
 * Checks steps and jumps against the map, the player and the events, and begins those that find
 * room. Positions count half tiles: a step is tested at each half tile on its way, a jump only
 * where it lands. The player is compared directly, while events are found through a hash by
 * position that is filled at the first lookup and extended after a move. Its entries point into
 * the map's event list, which must not reallocate while a Traffic is in use.
 */
#include "runtime/world/traffic.h"

#include <bit>
#include <cstdint>

namespace kest {
namespace {

constexpr int kNoEntry = -1;

Point Ahead(Point from, Point unit, int halfTiles) {
  return {from.x + unit.x * halfTiles, from.y + unit.y * halfTiles};
}

}  // namespace

bool Traffic::TryStep(Game_Character& mover, Direction toward) {
  if (toward == Direction::kNone) return false;
  const Point unit = UnitStep(toward);
  mover.Face(toward);
  // Comes before the path checks, since the player may be the very thing that blocks the step: the
  // event starts even if it then stays put.
  TouchPlayer(mover, Ahead(mover.position, unit, mover.stepSize));

  // A diagonal step cuts no corner.
  if (IsDiagonal(toward) && !(IsPathFree(mover, {unit.x, 0}) && IsPathFree(mover, {0, unit.y}))) return false;
  if (!IsPathFree(mover, unit)) return false;
  mover.BeginStep(world_.map, Ahead({}, unit, mover.stepSize));
  File(mover);
  return true;
}

bool Traffic::TryJump(Game_Character& mover, Point offset) {
  mover.Face(DirectionOf(offset));
  // An offset of zero is a jump on the spot and needs no free place.
  if (offset != Point{} && !IsFree(mover, Ahead(mover.position, offset, 1))) return false;
  mover.BeginJump(world_.map, offset);
  File(mover);
  return true;
}

bool Traffic::IsPathFree(const Game_Character& mover, Point unit) {
  for (int halfTiles = 1; halfTiles <= mover.stepSize; ++halfTiles) {
    if (!IsFree(mover, Ahead(mover.position, unit, halfTiles))) return false;
  }
  return true;
}

bool Traffic::IsFree(const Game_Character& mover, Point target) {
  if (mover.Has(kPassesThrough)) return world_.map.IsInside(target);
  return world_.map.IsPassable(target) && !Blocks(world_.player, mover, target) && !IsBlockedByEvent(mover, target);
}

// Two who overlap already do not hold each other, or they could never part. That also covers the mover itself.
bool Traffic::Blocks(const Game_Character& other, const Game_Character& mover, Point target) const {
  const Game_Map& map = world_.map;
  return map.Overlap(other.position, target) && !map.Overlap(other.position, mover.position) && other.IsSolid();
}

bool Traffic::IsBlockedByEvent(const Game_Character& mover, Point target) {
  if (buckets_.empty()) FileEvents();
  // Looks one half tile round the target, so it relies on overlapping characters being no further
  // apart than that on either axis.
  for (int y = target.y - 1; y <= target.y + 1; ++y) {
    for (int x = target.x - 1; x <= target.x + 1; ++x) {
      for (int entry = BucketOf(world_.map.Wrap({x, y})); entry != kNoEntry; entry = entries_[entry].next) {
        if (Blocks(*entries_[entry].character, mover, target)) return true;
      }
    }
  }
  return false;
}

void Traffic::TouchPlayer(const Game_Character& mover, Point target) {
  const Point player = world_.player.position;
  // Only a step that newly reaches the player counts, not one begun while already overlapping.
  if (!world_.map.Overlap(player, target) || world_.map.Overlap(player, mover.position)) return;
  const Game_Event* event = world_.map.FindEvent(mover.id);
  if (event && event->IsTriggeredBy(Trigger::kEventTouch)) event->Start(world_.mainFrame);
}

void Traffic::FileEvents() {
  const std::vector<Game_Event>& events = world_.map.events;
  // The mask in BucketOf() needs a power of two: 5 events make 64 buckets. Without events there is
  // still 1, so the table counts as built.
  buckets_.assign(std::bit_ceil(8 * events.size()), kNoEntry);
  entries_.reserve(2 * events.size());
  for (const Game_Event& event : events) File(event);
}

void Traffic::File(const Game_Character& character) {
  // Before the table exists there is nothing to update, as FileEvents() will read the positions of
  // that moment.
  if (buckets_.empty() || character.id < 0) return;
  int& bucket = BucketOf(character.position);
  entries_.push_back({&character, bucket});
  bucket = static_cast<int>(entries_.size()) - 1;
}

// Neighbours in a row get neighbouring buckets, and so share a cache line.
int& Traffic::BucketOf(Point position) {
  // The casts turn negative coordinates into large unsigned ones, so the mask below still yields a
  // valid index.
  const std::uint32_t row = static_cast<std::uint32_t>(position.y) * 0x9E3779B1u >> 12;
  return buckets_[(row + static_cast<std::uint32_t>(position.x)) & (buckets_.size() - 1)];
}

}  // namespace kest
