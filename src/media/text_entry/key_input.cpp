/*
 * Manages text fields by handle and decides which one receives typing. Creating, activating and
 * deleting fields also settles whether the IME is allowed, which it is not for single-byte fields.
 * Without a text entry state, creating, changing or activating a field gives -1.
 */
#include "media/text_entry/key_input.h"

#include "media/text/convert.h"
#include "media/text_entry/text_entry.h"
#include "media/text_entry/text_entry_state.h"

namespace varur {
namespace {

KeyInputHandle* Find(int handle) { return CurrentTextEntry() ? CurrentTextEntry()->handles.Get(handle) : nullptr; }

// The callers have made sure that a text entry state exists.
void AllowIme(bool allowed) {
  CurrentTextEntry()->imeAllowed = allowed;
  UpdateImeEnableState(false);
}

}  // namespace

int CreateKeyInputHandle(const KeyInputRules& rules) {
  if (!CurrentTextEntry() || rules.maxLength <= 0) return -1;
  const KeyInputHandle* created = CurrentTextEntry()->handles.Create(rules);
  if (!created) return -1;
  const int handle = created->Handle();
  // The IME follows the newest field even before that is activated; activation settles it again.
  AllowIme(!rules.singleByteOnly);
  FlushCharInputBuffer();
  return handle;
}

int DeleteKeyInputHandle(int handle) {
  if (!Find(handle)) return -1;
  TextEntryState& state = *CurrentTextEntry();
  state.handles.Delete(handle);
  // The active handle must not go on naming a deleted field.
  if (state.activeHandle == handle) state.activeHandle = kNoHandle;
  if (state.handles.Count() == 0) AllowIme(false);
  return 0;
}

void DeleteAllKeyInputHandles() {
  if (!CurrentTextEntry()) return;
  // Deleting one by one also resets the active handle and the IME.
  for (const int handle : CurrentTextEntry()->handles.Handles()) DeleteKeyInputHandle(handle);
}

int ActivateKeyInputHandle(int handle) {
  TextEntryState* state = CurrentTextEntry();
  KeyInputHandle* next = Find(handle);
  // A negative handle means no field and deactivates the current one; any other must exist.
  if (!state || (handle >= 0 && !next)) return -1;
  KeyInputHandle* previous = state->Active();
  // Activating the active field again keeps its selection and the waiting input.
  if (next && next == previous) return 0;

  if (previous) previous->field.ClearSelection();
  if (next) {
    FlushCharInputBuffer();
    // A field that was finished or cancelled can be edited again.
    next->status = KeyInputStatus::kEditing;
  }
  state->activeHandle = next ? handle : kNoHandle;
  AllowIme(next && !next->field.Rules().singleByteOnly);
  return 0;
}

KeyInputStatus GetKeyInputHandleStatus(int handle) {
  const KeyInputHandle* found = Find(handle);
  return found ? found->status : KeyInputStatus::kInvalid;
}

std::optional<std::string> GetKeyInputHandleText(int handle) {
  const KeyInputHandle* found = Find(handle);
  // An empty field gives an empty string, an unknown handle nothing at all.
  return found ? std::optional(FromUtf16(found->field.Text())) : std::nullopt;
}

int SetKeyInputHandleText(std::string_view text, int handle) { return SetKeyInputHandleTextW(ToUtf16(text), handle); }

int SetKeyInputHandleTextW(std::u16string_view text, int handle) {
  KeyInputHandle* found = Find(handle);
  if (!found) return -1;
  found->field.SetText(text);
  return 0;
}

}  // namespace varur
