// The text, cursor and selection of one field. Positions count UTF-16 units and never split a character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "media/base/tracked.h"
#include "media/text_entry/key_input.h"

namespace varur {

class TextField {
 public:
  enum class Motion { kLeft, kRight, kUp, kDown, kLineStart, kLineEnd, kTextStart, kTextEnd };

  struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool Empty() const { return begin == end; }
  };

  explicit TextField(const KeyInputRules& rules) : rules_(rules) {}

  const KeyInputRules& Rules() const { return rules_; }
  std::u16string_view Text() const { return text_; }
  std::size_t Cursor() const { return cursor_; }
  Range Selection() const;
  std::u16string_view SelectedText() const;

  // The first unit shown when the text has scrolled.
  std::size_t DrawStart() const { return drawStart_; }
  void SetDrawStart(std::size_t position) { drawStart_ = Snap(position); }

  void SetText(std::u16string_view text);
  void Select(Range range);
  void ClearSelection() { anchor_.reset(); }
  void Move(Motion motion, bool selecting);

  // Replaces the selection by one character, if the rules allow it. A full field makes room at its end.
  void Insert(std::u16string_view character);
  // Types the text, leaving out control characters and, in a field of one line, line breaks.
  void Paste(std::u16string_view text);

  // With a selection, all three delete that.
  void DeleteSelection();
  void DeleteBackward();
  void DeleteForward();

 private:
  std::size_t Snap(std::size_t position) const;
  std::size_t Before(std::size_t position) const;
  std::size_t After(std::size_t position) const;
  std::size_t LineStart(std::size_t position) const;
  std::size_t LineEnd(std::size_t position) const;
  std::size_t SameColumnIn(std::size_t lineStart) const;
  std::size_t Destination(Motion motion) const;

  bool Allows(std::u16string_view character, std::size_t narrowLength) const;
  void Erase(Range range);
  void ScrollBackOverLineBreak(std::size_t lineBreak);

  KeyInputRules rules_;
  TrackedU16String text_{TrackedAllocator<char16_t>()};
  std::size_t cursor_ = 0;
  std::optional<std::size_t> anchor_;  // the selection's other end
  std::size_t drawStart_ = 0;
};

}  // namespace varur
