// The state that the files of this folder share.
#pragma once

#include "media/base/handle_table.h"
#include "media/text_entry/char_buffer.h"
#include "media/text_entry/ime.h"
#include "media/text_entry/key_input_colors.h"
#include "media/text_entry/text_field.h"
#include "media/text_entry/typing_filter.h"
#include "media/window/windows_version.h"

namespace varur {

struct KeyInputHandle : HandleObject {
  explicit KeyInputHandle(const KeyInputRules& rules) : field(rules) {}

  TextField field;
  KeyInputStatus status = KeyInputStatus::kEditing;
};

struct TextEntryState : TrackedObject {
  TypingFilter filter{GetWindowsVersion() >= WindowsVersion::k10};
  CharBuffer buffer;

  HandleTable<KeyInputHandle> handles{HandleType::kKeyInput};
  int activeHandle = kNoHandle;
  KeyInputPalette palette = DefaultKeyInputPalette();

  ImeState ime;
  bool imeAllowed = false;  // by the active or the newest field
  bool imeReopenPending = false;

  // Null when no field is being edited.
  KeyInputHandle* Active() const { return handles.Get(activeHandle); }
};

// Null unless the module is started.
TextEntryState* CurrentTextEntry();

// Switches the IME on or off as the fields and the program's setting ask.
void UpdateImeEnableState(bool force);

}  // namespace varur
