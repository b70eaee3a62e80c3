// Turns the characters and commands in the buffer into edits of the active field.
#include <utility>

#include "media/input/input.h"
#include "media/text_entry/text_entry.h"
#include "media/text_entry/text_entry_state.h"
#include "media/window/clipboard.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

using Motion = TextField::Motion;

bool IsShiftHeld() { return IsKeyPressed(key::kLeftShift) || IsKeyPressed(key::kRightShift); }
bool IsControlHeld() { return IsKeyPressed(key::kLeftControl) || IsKeyPressed(key::kRightControl); }

// False for an empty selection as well as for a clipboard that refuses the text. With nothing
// selected the clipboard is not touched.
bool CopySelection(const TextField& field) {
  return !field.Selection().Empty() && PutClipboardWideText(field.SelectedText());
}

// Text that the clipboard has not taken stays in the field.
void CutSelection(TextField& field) {
  if (CopySelection(field)) field.DeleteSelection();
}

// Takes no more than could have been typed ahead.
void PasteClipboard(TextField& field) {
  // Without text on the clipboard the field, including its selection, stays as it is.
  if (const auto text = ReadClipboardWideText())
    field.Paste(std::u16string_view(*text).substr(0, CharBuffer::kCapacity));
}

// The buffer holds no modifier keys, so Shift and Control are asked for when a command is carried
// out, not when it was queued. A control unit without a case, such as a tab, changes nothing.
void Edit(TextField& field, char16_t command) {
  const bool shift = IsShiftHeld();
  switch (command) {
    case control::kCopy: CopySelection(field); break;
    case control::kCut: CutSelection(field); break;
    case control::kPaste: PasteClipboard(field); break;
    case control::kEnter: field.Insert(u"\n"); break;
    case control::kBackspace: field.DeleteBackward(); break;
    // Shift turns Delete into a cut, but only with a selection; otherwise it deletes forward.
    case control::kDelete: shift && !field.Selection().Empty() ? CutSelection(field) : field.DeleteForward(); break;
    case control::kLeft: field.Move(Motion::kLeft, shift); break;
    case control::kRight: field.Move(Motion::kRight, shift); break;
    case control::kUp: field.Move(Motion::kUp, shift); break;
    case control::kDown: field.Move(Motion::kDown, shift); break;
    case control::kHome: field.Move(IsControlHeld() ? Motion::kTextStart : Motion::kLineStart, shift); break;
    case control::kEnd: field.Move(IsControlHeld() ? Motion::kTextEnd : Motion::kLineEnd, shift); break;
  }
}

// The character must not be empty, since its first unit decides between command and text. The
// Enter or Escape that ends a field leaves its text unchanged.
KeyInputStatus Apply(TextField& field, std::u16string_view character) {
  const char16_t unit = character[0];
  if (unit == control::kEnter && !field.Rules().enterBreaksLine) return KeyInputStatus::kFinished;
  if (unit == control::kEscape && field.Rules().escapeCancels) return KeyInputStatus::kCancelled;

  if (IsControlUnit(unit)) {
    Edit(field, unit);
  } else {
    field.Insert(character);
  }
  return KeyInputStatus::kEditing;
}

}  // namespace

void ProcessActiveKeyInput() {
  TextEntryState* state = CurrentTextEntry();
  if (!state) return;
  // The clipboard and the IME can both lead back into the pump.
  const PumpBlock noPumping;
  // The flag is cleared before the call, so a request made during the reopening is kept for the
  // next round.
  if (std::exchange(state->imeReopenPending, false)) ime::Reopen();

  // The active field is asked for again on each pass, because a character may have ended it. Units
  // behind that character stay in the buffer.
  while (KeyInputHandle* active = state->Active()) {
    const std::u16string character = state->buffer.Pop();
    // Half a surrogate pair also ends the loop here and is picked up by a later call.
    if (character.empty()) return;
    active->status = Apply(active->field, character);
    // Deactivating does not change the stored status, so GetKeyInputHandleStatus can still tell
    // how the field ended.
    if (active->status != KeyInputStatus::kEditing) ActivateKeyInputHandle(kNoHandle);
  }
}

}  // namespace varur
