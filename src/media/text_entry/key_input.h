// Text fields that the player types into. The active one is edited during the message pump. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varur {

struct KeyInputRules {
  // In units of the current character code: bytes, for UTF-8.
  int maxLength = 0;
  bool escapeCancels = false;
  bool singleByteOnly = false;
  bool numbersOnly = false;
  bool doubleByteOnly = false;
  // Otherwise Enter finishes the field.
  bool enterBreaksLine = false;
};

enum class KeyInputStatus { kInvalid = -1, kEditing = 0, kFinished = 1, kCancelled = 2 };

// A handle, or -1 when the maximum length is not positive or all 256 fields are in use.
int CreateKeyInputHandle(const KeyInputRules& rules);
int DeleteKeyInputHandle(int handle);
void DeleteAllKeyInputHandles();

// Directs typing to this field, or to none for a negative handle. A finished field is opened again.
int ActivateKeyInputHandle(int handle);
KeyInputStatus GetKeyInputHandleStatus(int handle);

// Nothing for an invalid handle.
std::optional<std::string> GetKeyInputHandleText(int handle);
// Cuts the text to the maximum length and puts the cursor at its end.
int SetKeyInputHandleText(std::string_view text, int handle);
int SetKeyInputHandleTextW(std::u16string_view text, int handle);

// Keeps the IME on even when no field asks for it.
void SetImeUseSetting(bool use);

}  // namespace varur
