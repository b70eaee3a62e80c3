/*
 * Finds, adds and removes pictures by number in pages of 32 slots, where a page's `used` bits tell
 * which slots hold a live object. Lookups go through PageFor, a binary search over firsts_, so
 * firsts_ and pages_ must change together and stay sorted. Remove leaves an emptied page where it
 * is; DropEmptyPages or Clear moves it to spare_, which TakePage draws on before it allocates.
 */
#include "runtime/presentation/pictures/picture_records.h"

#include <algorithm>
#include <memory>

namespace kest {

void PictureRecords::Page::Empty() {
  // Each step clears the lowest set bit: a `used` of binary 1010 destroys slot 1, then slot 3, and
  // ends at 0.
  for (std::uint32_t left = used; left != 0; left &= left - 1) std::destroy_at(&At(std::countr_zero(left)));
  used = 0;
}

PictureRecords::PictureRecords(const PictureRecords& other) {
  for (const Picture& picture : other) FindOrAdd(picture.number) = picture;
}

// The mask rounds down for negative numbers too: 70 lies in slot 6 of page 64, and -1 in slot 31
// of page -32.
PictureRecords::Pages::const_iterator PictureRecords::PageFor(int number) const {
  return pages_.begin() + (std::ranges::lower_bound(firsts_, FirstOfPage(number)) - firsts_.begin());
}

PictureRecords::Iterator PictureRecords::LowerBound(int number) {
  const auto page = PageFor(number);
  // When the number has no page, PageFor gives the next higher one, and any record from there on
  // is already large enough.
  if (page == pages_.end() || (*page)->first != FirstOfPage(number)) return First<false>(page);
  // The slots from this number's on.
  const std::uint32_t from = (*page)->used >> SlotOf(number) << SlotOf(number);
  if (from == 0) return First<false>(page + 1);
  return {pages_.data() + (page - pages_.begin()), pages_.data() + pages_.size(), std::countr_zero(from)};
}

const Picture* PictureRecords::Find(int number) const {
  const auto page = PageFor(number);
  if (page == pages_.end() || (*page)->first != FirstOfPage(number)) return nullptr;
  const int slot = SlotOf(number);
  return ((*page)->used >> slot & 1) != 0 ? &(*page)->At(slot) : nullptr;
}

Picture* PictureRecords::Find(int number) { return const_cast<Picture*>(std::as_const(*this).Find(number)); }

PictureRecords::Page& PictureRecords::PageOf(int number) {
  const int first = FirstOfPage(number);
  const auto place = PageFor(number);
  // TakePage inserts into pages_ and may move that array, which leaves iterators stale. Records
  // stay put, since each page is an allocation of its own.
  return place != pages_.end() && (*place)->first == first ? **place : TakePage(first);
}

void PictureRecords::Expect(int number) {
  FetchBytes<1>(PageOf(number).slots + SlotOf(number) * sizeof(Picture), sizeof(Picture));
}

Picture& PictureRecords::FindOrAdd(int number) {
  Page& page = PageOf(number);
  const int slot = SlotOf(number);
  const std::uint32_t bit = std::uint32_t{1} << slot;
  if ((page.used & bit) == 0) {
    // Showers are shown in any order, so the record is seldom in the cache: ask for all its lines at once.
    FetchBytes<1>(page.slots + slot * sizeof(Picture), sizeof(Picture));
    // The bit is set only after construction, so Empty never destroys a slot where no record was
    // made.
    std::construct_at(&page.At(slot))->number = number;
    page.used |= bit;
    ++count_;
  }
  return page.At(slot);
}

void PictureRecords::Remove(Picture& picture) {
  const auto page = PageFor(picture.number);
  // Page and slot are worked out before the record is destroyed, because its number goes with it.
  // The picture must be a record of this list with its number unchanged, as the page found is not
  // checked.
  const int slot = SlotOf(picture.number);
  std::destroy_at(&picture);
  (*page)->used &= ~(std::uint32_t{1} << slot);
  --count_;
}

void PictureRecords::Clear() {
  for (std::unique_ptr<Page>& page : pages_) {
    page->Empty();
    spare_.push_back(std::move(page));
  }
  pages_.clear();
  firsts_.clear();
  count_ = 0;
}

void PictureRecords::DropEmptyPages() {
  // In one pass, since a shower that ends empties many pages at once.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i]->used == 0) {
      spare_.push_back(std::move(pages_[i]));
    } else if (kept++ != i) {
      // With pages A, empty, C, the third moves to index 1 and `kept` ends at 2; the resize then
      // cuts off the moved-from tail.
      firsts_[kept - 1] = firsts_[i];
      pages_[kept - 1] = std::move(pages_[i]);
    }
  }
  pages_.resize(kept);
  firsts_.resize(kept);
}

PictureRecords::Page& PictureRecords::TakePage(int first) {
  std::unique_ptr<Page> page;
  if (spare_.empty()) {
    page = std::make_unique<Page>(first);
  } else {
    page = std::move(spare_.back());
    spare_.pop_back();
    page->first = first;
  }
  Page& taken = *page;
  // The search must come before either insert, while both arrays still match. `place` points into
  // pages_, so inserting into firsts_ first leaves it valid.
  const auto place = PageFor(first);
  firsts_.insert(firsts_.begin() + (place - pages_.begin()), first);
  pages_.insert(place, std::move(page));
  return taken;
}

}  // namespace kest
