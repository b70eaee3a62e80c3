// The records of a picture list, by number.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "runtime/presentation/pictures/picture.h"

namespace kest {

// Showers of particles come and go by the thousand, and a record is over a kilobyte. So the records lie apart from
// their index, which stays small enough for the processor's cache, and those of removed pictures are used again.
// The walks of every frame go through a copy of the index in a plain array: a tree's nodes, like the records, lie in
// the order in which the pictures were first shown, and stepping through thousands of them misses the caches at each.
class PictureRecords {
 public:
  using Index = std::map<int, Picture&>;
  using Entry = std::pair<int, Picture*>;

  PictureRecords() = default;
  PictureRecords(const PictureRecords& other);
  PictureRecords& operator=(const PictureRecords& other) { return *this = PictureRecords(other); }
  PictureRecords(PictureRecords&&) = default;
  PictureRecords& operator=(PictureRecords&&) = default;

  const Index& ByNumber() const { return index_; }

  // A new record is blank. It stays where it is until it is removed.
  Picture& FindOrAdd(int number);
  // Returns the entry that follows.
  Index::const_iterator Remove(Index::const_iterator entry);
  void Clear();

  // The index as it was when last asked for; it is made anew once a record has been added or removed since. A walk
  // may remove the records it has passed, but must add none.
  std::span<const Entry> InOrder() const;

 private:
  using Block = std::array<Picture, 64>;

  Picture& TakeSpare();

  Index index_;
  mutable std::vector<Entry> inOrder_;
  mutable bool inOrderStale_ = false;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<Picture*> spare_;  // All blank.
};

// Records lie in the order in which their pictures were first shown, not in the order of their numbers, so a walk
// through thousands of them would miss the processor's caches at nearly every record. Fetching the next record while
// one is at work hides that.
inline void Prefetch(const void* from, const void* to) {
  constexpr std::size_t kCacheLine = 64;
  for (auto* line = static_cast<const char*>(from); line < to; line += kCacheLine) __builtin_prefetch(line);
}

inline void PrefetchPicture(const Picture& picture) { Prefetch(&picture, &picture + 1); }

// What the update of a frame reads of a picture.
inline void PrefetchPictureForUpdate(const Picture& picture) { Prefetch(&picture, &picture.motion.time + 1); }

// What the draw of a frame reads of a picture without filters or corners.
inline void PrefetchPictureForDraw(const Picture& picture) {
  Prefetch(&picture, &picture.motion.corners);
  __builtin_prefetch(&picture.filters);
}

}  // namespace kest
