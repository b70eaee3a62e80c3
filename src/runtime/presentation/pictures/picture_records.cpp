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
  return picture;
}

PictureRecords::Index::const_iterator PictureRecords::Remove(Index::const_iterator entry) {
  entry->second = {};
  spare_.push_back(&entry->second);
  return index_.erase(entry);
}

Picture& PictureRecords::TakeSpare() {
  if (spare_.empty()) {
    Block& block = *blocks_.emplace_back(std::make_unique<Block>());
    for (Picture& picture : block | std::views::reverse) spare_.push_back(&picture);
  }
  Picture& picture = *spare_.back();
  spare_.pop_back();
  return picture;
}

}  // namespace kest
