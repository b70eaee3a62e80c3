#include "runtime/presentation/pictures/picture_records.h"

#include <ranges>

namespace kest {

PictureRecords::PictureRecords(const PictureRecords& other) {
  for (const auto& [number, picture] : other.index_) FindOrAdd(number) = picture;
}

Picture& PictureRecords::FindOrAdd(int number) {
  const auto place = index_.lower_bound(number);
  if (place != index_.end() && place->first == number) return place->second;
  Picture& picture = TakeSpare();
  picture.number = number;
  index_.emplace_hint(place, number, picture);
  inOrderStale_ = true;
  return picture;
}

PictureRecords::Index::const_iterator PictureRecords::Remove(Index::const_iterator entry) {
  entry->second = {};
  spare_.push_back(&entry->second);
  inOrderStale_ = true;
  return index_.erase(entry);
}

// The records are blanked in the order in which they lie, not in that of their numbers, and are then taken again in
// that order, spares and all: a list is cleared seldom, and this way the clearing streams through memory.
void PictureRecords::Clear() {
  index_.clear();
  spare_.clear();
  for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
    for (Picture& picture : **block | std::views::reverse) {
      picture = {};
      spare_.push_back(&picture);
    }
  }
  inOrderStale_ = true;
}

std::span<const PictureRecords::Entry> PictureRecords::InOrder() const {
  if (std::exchange(inOrderStale_, false)) {
    inOrder_.clear();
    for (auto& [number, picture] : index_) inOrder_.emplace_back(number, &picture);
  }
  return inOrder_;
}

Picture& PictureRecords::TakeSpare() {
  if (spare_.empty()) {
    Block& block = *blocks_.emplace_back(std::make_unique<Block>());
    for (Picture& picture : block | std::views::reverse) spare_.push_back(&picture);
  }
  Picture& picture = *spare_.back();
  spare_.pop_back();
  // The next picture to be shown takes the next spare.
  if (!spare_.empty()) PrefetchPicture(*spare_.back());
  return picture;
}

}  // namespace kest
