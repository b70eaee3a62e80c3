#include "media/text_entry/win/reconversion.h"

#include <cstring>
#include <string>

#include "media/text_entry/win/input_context.h"

namespace varur {

LRESULT AnswerReconversion(TextField& field, RECONVERTSTRING* record) {
  const bool selected = !field.Selection().Empty();
  const std::u16string text(selected ? field.SelectedText() : field.Text());
  const DWORD textBytes = (text.size() + 1) * sizeof(char16_t);
  const DWORD size = sizeof(RECONVERTSTRING) + textBytes;
  if (!record) return size;
  if (record->dwSize < size) return 0;

  // Offsets are in bytes, lengths in units. Without a selection the IME looks for a phrase from the cursor on.
  const DWORD start = selected ? 0 : field.Cursor();
  record->dwStrLen = text.size();
  record->dwStrOffset = sizeof(RECONVERTSTRING);
  record->dwCompStrLen = text.size() - start;
  record->dwCompStrOffset = start * sizeof(char16_t);
  record->dwTargetStrLen = 0;
  record->dwTargetStrOffset = 0;
  std::memcpy(record + 1, text.c_str(), textBytes);

  const InputContext context;
  if (ImmSetCompositionStringW(context.Get(), SCS_QUERYRECONVERTSTRING, record, size, nullptr, 0) &&
      ImmSetCompositionStringW(context.Get(), SCS_SETRECONVERTSTRING, record, size, nullptr, 0)) {
    // The text comes back as the composition's result.
    const std::size_t begin = record->dwCompStrOffset / sizeof(char16_t);
    if (!selected) field.Select({begin, begin + record->dwCompStrLen});
    field.DeleteSelection();
  }
  return size;
}

}  // namespace varur
