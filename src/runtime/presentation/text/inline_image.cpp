/*
 * Splits an image argument into an optional tag and a file name, and works out which rectangle of
 * the image to show. The constructor tries the three tag forms in turn; their openings differ, so
 * at most one is adopted. ShownPart then reads the stored numbers according to the form that was
 * found.
 */
#include "runtime/presentation/text/inline_image.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "runtime/support/text_operations.h"

namespace kest {
namespace {

constexpr std::size_t kMostCellDigits = 4;

struct Tag {
  std::array<int, 4> numbers{};
  std::string_view rest;
};

// After the opening, each number is followed by its separator.
std::optional<Tag> ReadTag(std::string_view text, std::string_view opening,
                           std::initializer_list<std::string_view> separators, std::size_t mostDigits) {
  // The array holds four numbers, so a caller may pass at most four separators.
  if (!text.starts_with(opening)) return std::nullopt;
  Tag tag{.rest = text.substr(opening.size())};
  auto number = tag.numbers.begin();
  for (const std::string_view separator : separators) {
    const std::size_t end = tag.rest.find(separator);
    if (end == text.npos) return std::nullopt;
    *number++ = TextToInt(tag.rest.substr(0, std::min(end, mostDigits)));
    // The whole number is skipped even when only its first digits were read: with a limit of 4,
    // 12345 counts as 1234.
    tag.rest.remove_prefix(end + separator.size());
  }
  return tag;
}

// An image of 128 x 64 cut 4 x 2 gives cells of 32 x 32, 4 columns and a count of 8. The columns
// come from the rounded cell width, so 10 pixels cut by 4 give cells 2 wide and 5 columns.
struct Grid {
  Grid(varur::Size image, int across, int down)
      : cell{std::max(image.width / std::max(across, 1), 1), std::max(image.height / std::max(down, 1), 1)},
        columns(std::max(image.width / cell.width, 1)),
        count(columns * std::max(image.height / cell.height, 1)) {}

  varur::Rect Cell(int index) const {
    return varur::Rect::At({index % columns * cell.width, index / columns * cell.height}, cell);
  }

  // The order of these members matters, because each is initialized from those before it.
  varur::Size cell;
  int columns;
  int count;
};

}  // namespace

InlineImageName::InlineImageName(std::string_view argument) : file_(argument) {
  // A shorter argument is taken whole as the file's name, even where it would hold a tag with its numbers left out.
  const auto adopt = [&](Part part, std::size_t shortest, const std::optional<Tag>& tag) {
    if (!tag || argument.size() < shortest) return;
    part_ = part;
    numbers_ = tag->numbers;
    file_ = tag->rest;
  };
  adopt(Part::kRectangle, 14, ReadTag(argument, "<CUT/X", {"-", "/Y", "-", ">"}, argument.npos));
  adopt(Part::kCell, 12, ReadTag(argument, "<DIV/X", {"/Y", "/", ">"}, kMostCellDigits));
  adopt(Part::kAnimatedCell, 14, ReadTag(argument, "<ANIME/X", {"/Y", "/", ">"}, kMostCellDigits));
}

varur::Rect InlineImageName::ShownPart(varur::Size image, int frameCounter) const {
  const varur::Rect whole = varur::Rect::At({}, image);
  if (part_ == Part::kWhole) return whole;
  if (part_ == Part::kRectangle) {
    // The tag names both horizontal edges first, whereas ClampEdges takes left and top before
    // right and bottom.
    const auto [left, right, top, bottom] = numbers_;
    return varur::ClampEdges(left, top, right, bottom, whole);
  }

  const Grid grid(image, numbers_[0], numbers_[1]);
  // With 8 cells, cell number 5 is index 4, and 99 stops at index 7. In an animation with 10
  // frames a cell, frame 25 shows index 2 and frame 80 starts over at 0.
  const int cellOrFrames = std::max(numbers_[2], 1);
  return grid.Cell(part_ == Part::kCell ? std::min(cellOrFrames, grid.count) - 1
                                        : std::max(frameCounter, 0) / cellOrFrames % grid.count);
}

}  // namespace kest
