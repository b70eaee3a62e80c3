/*
 * Draws one text field by its handle, at the font's own size or scaled. The field is first
 * scrolled until its cursor is in view, and the new start is stored in the field, so the next draw
 * goes on from there. The same placed text then gives the positions of cursor, selection and
 * characters, and the cursor's place is where the IME's composition begins.
 */
#include "media/text_entry/draw_key_input.h"

#include <algorithm>

#include "media/graphics/draw_frame.h"
#include "media/text_entry/draw_ime.h"
#include "media/text_entry/text_entry_state.h"

namespace varur {
namespace {

using enum KeyInputColor;

// Sets the text from the first character that leaves the cursor on a whole line. The first line always counts as one.
PlacedText ScrollToCursor(const FieldLayout& layout, Point at, TextField& field) {
  // A cursor that has moved before the drawn part pulls the start back at once, because the loop
  // below only moves it forward.
  field.SetDrawStart(std::min(field.DrawStart(), field.Cursor()));
  const int firstLine = layout.Set(at, {}).end.y;
  const int lastLine = std::max(layout.Area().bottom - layout.LineHeight(), firstLine);
  while (true) {
    PlacedText set = layout.Set(at, field.Text(), field.DrawStart());
    if (set.PlaceOf(field.Cursor()).y <= lastLine || field.DrawStart() == field.Cursor()) return set;
    // The start lies before the cursor here, so there is a first cell to drop. The text is set
    // again each time, as the lines may now break elsewhere.
    field.SetDrawStart(set.cells.front().end);
  }
}

void DrawFieldText(const FieldLayout& layout, const TextField& field, const PlacedText& set) {
  const TextField::Range selection = field.Selection();
  for (const TextCell& cell : set.cells) {
    // Tops do not decrease from cell to cell, so the rest lies below the area too.
    if (cell.box.top >= layout.Area().bottom) break;
    const bool selected = cell.begin >= selection.begin && cell.begin < selection.end;
    if (selected) FillWith(cell.box, kSelectionBackground);
    layout.Write(cell.box.Origin(), std::u16string_view(field.Text()).substr(cell.begin, cell.end - cell.begin),
                 selected ? kSelectedText : kText, selected ? kSelectedTextEdge : kTextEdge);
  }
}

int DrawField(Point at, std::optional<TextScale> scale, int handle, bool showCandidates) {
  // The wait may edit, finish or delete the field.
  if (!ReadyToDraw()) return -1;
  const InactiveWaitSuppression noWait;
  // Looked up after the wait, as pointers taken before it could belong to a deleted field.
  const TextEntryState* const state = CurrentTextEntry();
  KeyInputHandle* const input = state ? state->handles.Get(handle) : nullptr;
  if (!input || input->status != KeyInputStatus::kEditing) return -1;

  const FieldLayout layout(scale);
  const PlacedText set = ScrollToCursor(layout, at, input->field);
  const Point cursor = set.PlaceOf(input->field.Cursor());
  const bool active = handle == state->activeHandle;
  // Drawn before the text, which then stays visible on top of it.
  if (active) layout.DrawCursor(cursor, kCursor);
  DrawFieldText(layout, input->field, set);
  if (active) DrawImeComposition(layout, cursor, state->ime, showCandidates);
  return 0;
}

}  // namespace

int DrawKeyInputHandle(Point at, int handle, bool showCandidates) {
  return DrawField(at, std::nullopt, handle, showCandidates);
}

int DrawKeyInputHandleScaled(Point at, TextScale scale, int handle, bool showCandidates) {
  return DrawField(at, scale, handle, showCandidates);
}

}  // namespace varur
