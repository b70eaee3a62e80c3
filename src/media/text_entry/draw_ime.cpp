/*
 * Draws an IME composition from a single layout pass: the cells it yields give the places for the
 * coloured text, the cursor and the clause underlines. The candidate window is then placed near
 * that cursor. It works out for itself which page of candidates to show, and reports that page
 * back to the IME while drawing.
 */
#include "media/text_entry/draw_ime.h"

#include <algorithm>

#include "media/graphics/draw_shape.h"

namespace varur {
namespace {

using enum KeyInputColor;

constexpr int kCandidatesPerPage = 5;

// The attributes may be shorter than the composition; a unit without one counts as not converting.
bool IsConverting(const ImeState& ime, std::size_t unit) {
  return unit < ime.attributes.size() && ime.attributes[unit] == ImeState::kConvertingAttribute;
}

void DrawCells(const FieldLayout& layout, const ImeState& ime, const PlacedText& set) {
  const auto background = [&](const TextCell& cell) {
    return IsConverting(ime, cell.begin) ? kConvertingBackground : kCompositionBackground;
  };
  // Every background goes down before the first character, so that a fill cannot cover what a
  // neighbour draws beyond its own box.
  for (const TextCell& cell : set.cells) FillWith(cell.box, background(cell));
  for (const TextCell& cell : set.cells) {
    const bool converting = IsConverting(ime, cell.begin);
    const KeyInputColor edge = converting ? kConvertingEdge : kCompositionEdge;
    // Write would draw an edge colour that is not set as 0, so the cell's background stands in for
    // it.
    layout.Write(cell.box.Origin(), std::u16string_view(ime.composition).substr(cell.begin, cell.end - cell.begin),
                 converting ? kConvertingText : kCompositionText, GetKeyInputColor(edge) ? edge : background(cell));
  }
}

// One bar under each line's part of the clause. A clause too narrow to tell apart from its neighbours has none.
void UnderlineClause(const FieldLayout& layout, const PlacedText& set, std::size_t begin, std::size_t end,
                     bool converting) {
  std::vector<Rect> lines;
  int width = 0;
  for (const TextCell& cell : set.cells) {
    if (cell.begin < begin || cell.begin >= end) continue;
    // Cells come in reading order: a new top starts a new line, and within a line the box just
    // grows to the right.
    if (lines.empty() || lines.back().top != cell.box.top) lines.push_back(cell.box);
    lines.back().right = cell.box.right;
    width += cell.box.Width();
  }
  // The widths of all lines count together. At a font width of 40 the limit is 4 * 2 = 8, so a
  // clause of 8 or less gets no bar; the limit never falls below 4.
  if (width <= 4 * std::max(layout.FontWidth() / 20, 1)) return;

  const int tenth = layout.FontHeight() / 10;
  for (const Rect& line : lines) {
    // At a font height of 30 the bar begins 3 below the cell and is 3 high, or 6 when converting.
    // Below a height of 10 the tenth is 0 and the bar is empty.
    const Rect bar{line.left, line.bottom + tenth, line.right, line.bottom + (converting ? 3 : 2) * tenth};
    if (!bar.Empty()) FillWith(bar, kClauseUnderline);
  }
}

// The page of candidates that holds the chosen one, and under it the chosen one's number.
class CandidateWindow {
 public:
  CandidateWindow(const FieldLayout& layout, const ImeCandidates& candidates)
      : layout_(layout), height_(layout.FontHeight()), margin_(height_ / 3) {
    const int count = static_cast<int>(candidates.texts.size());
    const int selection = static_cast<int>(candidates.selection);
    // Two margins of a third of a line and one line for the counter are set aside. At a height of
    // 24, an area of 100 gives (100 - 16) / 24 - 1 = 2 lines, and one of 480 gives 18, cut to 5.
    pageSize_ = std::clamp((layout.Area().Height() - 2 * height_ / 3) / height_ - 1, 1, kCandidatesPerPage);
    chosenLine_ = selection % pageSize_;
    pageStart_ = selection - chosenLine_;
    for (int i = pageStart_; i < std::min(pageStart_ + pageSize_, count); ++i) {
      lines_.push_back(Format(u"%d:%s", i - pageStart_ + 1, candidates.texts[i]));
    }
    counter_ = Format(u"%d/%d", selection + 1, count);
  }

  void Draw(Point cursor) const {
    const Rect frame = Frame(cursor);
    FillWith(frame, kCandidateBackground);
    OutlineRectangleShape(frame, GetKeyInputColor(kCandidateFrame).value_or(0));

    Point pen = frame.Origin() + Point{margin_, margin_};
    for (int line = 0; line < std::ssize(lines_); ++line, pen.y += height_) {
      const bool chosen = line == chosenLine_;
      if (chosen) FillWith({pen.x, pen.y, frame.right - margin_, pen.y + height_}, kChosenCandidateBar);
      layout_.Write(pen, lines_[line], chosen ? kChosenCandidateText : kCandidateText,
                    chosen ? kChosenCandidateEdge : kCandidateEdge);
    }
    layout_.Write({frame.right - margin_ - layout_.Width(counter_), pen.y}, counter_, kCandidateText, kCandidateEdge);
    ime::SetCandidatePage(pageStart_, pageSize_);
  }

 private:
  Rect Frame(Point cursor) const {
    int width = layout_.Width(counter_);
    for (const std::u16string& line : lines_) width = std::max(width, layout_.Width(line));
    const Size size{width + 2 * margin_, (static_cast<int>(lines_.size()) + 1) * height_ + 2 * margin_};

    const Rect& area = layout_.Area();
    // Half a line separates the window from the cursor's line on either side. At a height of 24
    // and a cursor at 400, the window below starts at 436.
    const int below = cursor.y + height_ + height_ / 2;
    const int above = cursor.y - height_ / 2 - size.height;
    // The left and top edges win: a window too large for the area starts there and runs out at the
    // right or bottom.
    return Rect::At({std::max(std::min(cursor.x, area.right - size.width), area.left),
                     below + size.height <= area.bottom ? below : std::max(above, area.top)},
                    size);
  }

  const FieldLayout& layout_;
  int height_;
  int margin_;
  int pageSize_;
  int pageStart_;
  int chosenLine_;
  std::vector<std::u16string> lines_;
  std::u16string counter_;
};

}  // namespace

void DrawImeComposition(const FieldLayout& layout, Point at, const ImeState& ime, bool showCandidates) {
  if (!ime.InUse() || ime.composition.empty()) return;
  const PlacedText set = layout.Set(at, ime.composition);
  DrawCells(layout, ime, set);

  // The cursor counts characters and each cell holds one, so it indexes the cells directly.
  const Point cursor = ime.cursor < set.cells.size() ? set.cells[ime.cursor].box.Origin() : set.end;
  if (ime.candidates) layout.DrawCursor(cursor, kCompositionCursor);
  // Neighbouring boundaries enclose a clause: 0, 2, 5 give 0 to 2 and 2 to 5. The attribute of its
  // first unit decides for the whole clause.
  for (std::size_t i = 1; i < ime.clauses.size(); ++i) {
    UnderlineClause(layout, set, ime.clauses[i - 1], ime.clauses[i], IsConverting(ime, ime.clauses[i - 1]));
  }
  if (showCandidates && ime.candidates && !ime.candidates->texts.empty()) {
    CandidateWindow(layout, *ime.candidates).Draw(cursor);
  }
}

}  // namespace varur
