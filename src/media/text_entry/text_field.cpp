/*
 * Edits one field's text through a cursor and an optional anchor, with the selection lying between
 * the two. Insert and the deletions take text out through Erase, which also corrects the cursor,
 * drops the anchor and re-snaps the scroll position. Positions given from outside pass through
 * Snap, which keeps them inside the text and out of the middle of a surrogate pair.
 */
#include "media/text_entry/text_field.h"

#include <algorithm>

#include "media/text/convert.h"
#include "media/text_entry/char_buffer.h"

namespace varur {
namespace {

// Counts in units of the current code: あ is one UTF-16 unit but three bytes in UTF-8.
std::size_t NarrowLength(std::u16string_view text) {
  return FromUtf16(text).size() / GetCodeUnitSize(CurrentCharCode());
}

}  // namespace

TextField::Range TextField::Selection() const {
  const std::size_t anchor = anchor_.value_or(cursor_);
  return {std::min(anchor, cursor_), std::max(anchor, cursor_)};
}

std::u16string_view TextField::SelectedText() const {
  const Range range = Selection();
  return std::u16string_view(text_).substr(range.begin, range.end - range.begin);
}

void TextField::SetText(std::u16string_view text) {
  text_ = text.substr(0, text.find(u'\0'));
  // Snap never exceeds the size, so this only shortens. A maximum of 3 on two letters and a
  // surrogate pair falls inside the pair and cuts at 2.
  text_.resize(Snap(rules_.maxLength));
  cursor_ = text_.size();
  ClearSelection();
  SetDrawStart(drawStart_);
}

void TextField::Select(Range range) {
  anchor_ = Snap(range.begin);
  cursor_ = Snap(range.end);
}

void TextField::Move(Motion motion, bool selecting) {
  // Set before the cursor moves: going left from 3 while selecting puts the anchor at 3 and the
  // cursor at 2, which selects {2, 3}.
  anchor_ = selecting ? std::optional(anchor_.value_or(cursor_)) : std::nullopt;
  cursor_ = Destination(motion);
  // Also a line break that is the first thing shown brings its line into view.
  if (motion == Motion::kLeft && cursor_ <= drawStart_) ScrollBackOverLineBreak(cursor_);
}

void TextField::Insert(std::u16string_view character) {
  DeleteSelection();
  const std::size_t length = NarrowLength(character);
  if (!Allows(character, length)) return;

  const auto maximum = static_cast<std::size_t>(rules_.maxLength);
  // Makes room from the end: with a maximum of 4, x typed at 1 in abcd gives axbc. Allows has made
  // sure that the character fits an empty text, so the loop ends.
  while (NarrowLength(text_) + length > maximum || cursor_ + character.size() > maximum)
    Erase({Before(text_.size()), text_.size()});
  text_.insert(cursor_, character);
  cursor_ += character.size();
}

void TextField::Paste(std::u16string_view text) {
  while (!text.empty()) {
    // A CR LF pair is taken as one character, so it gives one line break instead of two.
    const std::u16string_view character = text.starts_with(u"\r\n") ? text.substr(0, 2) : FirstCharacter(text);
    text.remove_prefix(character.size());
    if (!IsControlUnit(character[0])) {
      Insert(character);
    } else if ((character[0] == u'\r' || character[0] == u'\n') && rules_.enterBreaksLine) {
      Insert(u"\n");
    }
  }
}

void TextField::DeleteSelection() { Erase(Selection()); }

void TextField::DeleteBackward() {
  if (!Selection().Empty()) return DeleteSelection();
  // Has to look before Erase removes the line break. In ab\ncd with cursor and drawStart_ at 3,
  // the view goes back to 0.
  if (cursor_ > 0 && drawStart_ >= cursor_) ScrollBackOverLineBreak(Before(cursor_));
  Erase({Before(cursor_), cursor_});
}

void TextField::DeleteForward() { Erase(Selection().Empty() ? Range{cursor_, After(cursor_)} : Selection()); }

// The nearest position at or before this one that is in the text and between characters.
std::size_t TextField::Snap(std::size_t position) const {
  if (position >= text_.size()) return text_.size();
  return position > 0 && IsSurrogatePair(text_[position - 1], text_[position]) ? position - 1 : position;
}

std::size_t TextField::Before(std::size_t position) const { return position == 0 ? 0 : Snap(position - 1); }

std::size_t TextField::After(std::size_t position) const {
  return position + FirstCharacter(std::u16string_view(text_).substr(position)).size();
}

std::size_t TextField::LineStart(std::size_t position) const {
  const std::size_t lineBreak = std::u16string_view(text_).substr(0, position).rfind(u'\n');
  return lineBreak == std::u16string_view::npos ? 0 : lineBreak + 1;
}

std::size_t TextField::LineEnd(std::size_t position) const {
  return std::min(text_.find(u'\n', position), text_.size());
}

std::size_t TextField::SameColumnIn(std::size_t lineStart) const {
  const std::size_t lineEnd = LineEnd(lineStart);
  std::size_t position = lineStart;
  // Steps by characters in both lines, so a surrogate pair counts as one column. Down from 3 in
  // abc\nde reaches 6, the end of the shorter line.
  for (std::size_t own = LineStart(cursor_); own < cursor_ && position < lineEnd; own = After(own))
    position = After(position);
  return position;
}

std::size_t TextField::Destination(Motion motion) const {
  const std::size_t start = LineStart(cursor_);
  const std::size_t end = LineEnd(cursor_);
  switch (motion) {
    case Motion::kLeft: return Before(cursor_);
    case Motion::kRight: return After(cursor_);
    case Motion::kUp: return start == 0 ? cursor_ : SameColumnIn(LineStart(start - 1));
    case Motion::kDown: return end == text_.size() ? cursor_ : SameColumnIn(end + 1);
    case Motion::kLineStart: return start;
    case Motion::kLineEnd: return end;
    case Motion::kTextStart: return 0;
    default: return text_.size();
  }
}

bool TextField::Allows(std::u16string_view character, std::size_t narrowLength) const {
  // One that the current code lacks could not be read back, and one longer than the field would empty it for nothing.
  if (narrowLength == 0 || std::max(narrowLength, character.size()) > static_cast<std::size_t>(rules_.maxLength))
    return false;
  if (narrowLength == 1 ? rules_.doubleByteOnly : rules_.singleByteOnly) return false;
  if (!rules_.numbersOnly) return true;

  const char16_t unit = character[0];
  // Insert has deleted the selection by now, so a point that was selected does not block a new
  // one.
  return (unit >= u'0' && unit <= u'9') || (unit == u'-' && cursor_ == 0) || (unit == u'.' && !text_.contains(u'.'));
}

void TextField::Erase(Range range) {
  const std::size_t length = range.end - range.begin;
  text_.erase(range.begin, length);
  // A cursor inside the range lands on its start, and one behind it moves back by the length:
  // erasing {2, 5} takes 4 to 2 and 7 to 4.
  if (cursor_ > range.begin) cursor_ = std::max(cursor_, range.end) - length;
  ClearSelection();
  SetDrawStart(drawStart_);
}

// Going back into a line that has scrolled out of view shows that line from its start.
void TextField::ScrollBackOverLineBreak(std::size_t lineBreak) {
  if (lineBreak < text_.size() && text_[lineBreak] == u'\n') drawStart_ = LineStart(lineBreak);
}

}  // namespace varur
