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

void PictureRecords::Clear() {
  // Blanking a record writes all of it, so the records a few places ahead are fetched meanwhile.
  constexpr int kFetchedAhead = 4;
  auto ahead = index_.begin();
  for (int i = 0; i < kFetchedAhead && ahead != index_.end(); ++i) PrefetchPicture((ahead++)->second);
  for (auto& [number, picture] : index_) {
    if (ahead != index_.end()) PrefetchPicture((ahead++)->second);
    picture = {};
    spare_.push_back(&picture);
  }
  index_.clear();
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
