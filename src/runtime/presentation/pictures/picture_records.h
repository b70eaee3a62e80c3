// The records of a picture list, by number.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/presentation/pictures/picture.h"

namespace kest {

// Showers of particles come and go by the thousand, and are shown in any order of their numbers, while every frame
// walks them in that order. So the records lie in pages of consecutive numbers, each record in the slot of its number:
// the walks then read memory straight through, asking for the records ahead of them while they work on one, and finding
// a number is a search over a short array of pages and no search at all within one. A page is made only for the first
// number shown in it, and kept for the next show once it is empty, so that a shower which comes back allocates nothing.
class PictureRecords {
  static constexpr int kSlotsPerPage = 32;

  struct Page {
    explicit Page(int firstNumber) : first(firstNumber) {}
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page() { Empty(); }

    Picture& At(int slot) { return *std::launder(reinterpret_cast<Picture*>(slots) + slot); }
    void Empty();

    int first;               // The number of slot 0, a multiple of the page's size.
    std::uint32_t used = 0;  // Bit n is set when slot n holds a record.
    alignas(Picture) std::byte slots[kSlotsPerPage * sizeof(Picture)];  // Raw until a record is made there.
  };
  static_assert(kSlotsPerPage <= 32);

  using Pages = std::vector<std::unique_ptr<Page>>;

 public:
  // Goes through the records in the order of their numbers.
  template <bool kConst>
  class BasicIterator {
   public:
    using value_type = Picture;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<kConst, const Picture&, Picture&>;

    BasicIterator() = default;

    reference operator*() const { return (*page_)->At(slot_); }
    auto* operator->() const { return &**this; }
    BasicIterator& operator++();
    BasicIterator operator++(int) { return std::exchange(*this, std::next(*this)); }
    BasicIterator& operator--();
    BasicIterator operator--(int) { return std::exchange(*this, std::prev(*this)); }
    friend bool operator==(const BasicIterator&, const BasicIterator&) = default;

    // Asks for the first `bytes` of the slot `slots` on, fewer than a page holds, in this page or in the next one
    // walked, whether a record is there or not: for a walk whose step is too short to wait for the next record. Not at
    // the end.
    void FetchAhead(int slots, std::size_t bytes) const;

   private:
    friend class PictureRecords;
    BasicIterator(const std::unique_ptr<Page>* page, const std::unique_ptr<Page>* end, int slot)
        : page_(page), end_(end), slot_(slot) {}

    const std::unique_ptr<Page>* page_ = nullptr;
    const std::unique_ptr<Page>* end_ = nullptr;
    int slot_ = 0;  // 0 at the end.
  };
  using Iterator = BasicIterator<false>;
  using ConstIterator = BasicIterator<true>;

  PictureRecords() = default;
  PictureRecords(const PictureRecords& other);
  PictureRecords& operator=(const PictureRecords& other) { return *this = PictureRecords(other); }
  PictureRecords(PictureRecords&&) = default;
  PictureRecords& operator=(PictureRecords&&) = default;

  Iterator begin() { return First<false>(pages_.begin()); }
  Iterator end() { return End<false>(); }
  ConstIterator begin() const { return First<true>(pages_.begin()); }
  ConstIterator end() const { return End<true>(); }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // The first record whose number is `number` or more.
  Iterator LowerBound(int number);
  // Null when there is none.
  Picture* Find(int number);
  const Picture* Find(int number) const;
  // Asks for the memory of `number`'s record, ahead of a FindOrAdd of it: for a caller that has other work first.
  void Expect(int number);
  // A new record is blank. It stays where it is until it is removed.
  Picture& FindOrAdd(int number);
  // Iterators to other records stay valid, also while a walk removes the records that it has passed.
  void Remove(Picture& picture);
  // Also drops the pages that removals have emptied.
  void Clear();
  // Puts the pages that removals have emptied aside for later shows. Not during a walk.
  void DropEmptyPages();

  // Asks for all the lines of a record, ahead of a walk that will read it.
  static void Fetch(const Picture& picture) { FetchBytes(&picture, sizeof(Picture)); }

 private:
  static int FirstOfPage(int number) { return number & -kSlotsPerPage; }
  static int SlotOf(int number) { return number & (kSlotsPerPage - 1); }
  template <int kForWriting = 0>
  static void FetchBytes(const void* at, std::size_t bytes) {
    for (std::size_t line = 0; line < bytes; line += 64)
      __builtin_prefetch(static_cast<const char*>(at) + line, kForWriting);
  }

  template <bool kConst>
  BasicIterator<kConst> First(Pages::const_iterator page) const;
  template <bool kConst>
  BasicIterator<kConst> End() const {
    return {pages_.data() + pages_.size(), pages_.data() + pages_.size(), 0};
  }
  // The place of the page that holds `number`, or where it would go.
  Pages::const_iterator PageFor(int number) const;
  // Takes a page for it if there is none.
  Page& PageOf(int number);
  Page& TakePage(int first);

  Pages pages_;              // In the order of their numbers.
  std::vector<int> firsts_;  // Of each page, for searching without touching the pages.
  std::size_t count_ = 0;
  Pages spare_;  // All empty.
};

template <bool kConst>
PictureRecords::BasicIterator<kConst> PictureRecords::First(Pages::const_iterator page) const {
  while (page != pages_.end() && (*page)->used == 0) ++page;
  const auto* at = pages_.data() + (page - pages_.begin());
  return {at, pages_.data() + pages_.size(), page == pages_.end() ? 0 : std::countr_zero((*page)->used)};
}

template <bool kConst>
PictureRecords::BasicIterator<kConst>& PictureRecords::BasicIterator<kConst>::operator++() {
  // The bits above this slot, in this page or a later one.
  std::uint32_t above = slot_ + 1 < kSlotsPerPage ? (*page_)->used >> (slot_ + 1) << (slot_ + 1) : 0;
  while (above == 0) {
    if (++page_ == end_) {
      slot_ = 0;
      return *this;
    }
    above = (*page_)->used;
  }
  slot_ = std::countr_zero(above);
  return *this;
}

template <bool kConst>
void PictureRecords::BasicIterator<kConst>::FetchAhead(int slots, std::size_t bytes) const {
  int slot = slot_ + slots;
  auto page = page_;
  if (slot >= kSlotsPerPage) {
    if (++page == end_) return;
    slot -= kSlotsPerPage;
  }
  FetchBytes((*page)->slots + slot * sizeof(Picture), bytes);
}

template <bool kConst>
PictureRecords::BasicIterator<kConst>& PictureRecords::BasicIterator<kConst>::operator--() {
  std::uint32_t below = page_ == end_ ? 0 : (*page_)->used & ((std::uint32_t{1} << slot_) - 1);
  while (below == 0) below = (*--page_)->used;
  slot_ = std::bit_width(below) - 1;
  return *this;
}

}  // namespace kest
