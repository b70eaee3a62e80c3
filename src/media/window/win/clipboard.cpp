/*
 * Copies UTF-16 text out of and into the system clipboard, closing it again on each path once it
 * has been opened.
 */
#include "media/window/clipboard.h"

#include <windows.h>

#include <memory>

#include "media/base/scope_exit.h"
#include "media/window/win/hwnd.h"

namespace varur {

std::optional<std::u16string> ReadClipboardWideText() {
  if (!OpenClipboard(MainHwnd())) return std::nullopt;
  const ScopeExit close(CloseClipboard);

  const HANDLE block = GetClipboardData(CF_UNICODETEXT);
  const auto* const units = block ? static_cast<const char16_t*>(GlobalLock(block)) : nullptr;
  if (!units) return std::nullopt;
  // Declared after the closing guard and so run before it: the block is unlocked while the
  // clipboard is still open.
  const ScopeExit unlock([block] { GlobalUnlock(block); });

  // Another program wrote the block, and may have left out the terminator.
  const std::u16string_view text(units, GlobalSize(block) / sizeof(char16_t));
  // Without a terminator, find returns npos and the whole block is taken.
  return std::u16string(text.substr(0, text.find(u'\0')));
}

bool PutClipboardWideText(std::u16string_view text) {
  // GPTR memory is fixed, so the handle is itself the pointer to write through, and zeroed, so the
  // extra unit is already the terminator.
  std::unique_ptr<void, decltype(&GlobalFree)> block(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(char16_t)),
                                                     GlobalFree);
  if (!block) return false;
  text.copy(static_cast<char16_t*>(block.get()), text.size());

  if (!OpenClipboard(MainHwnd())) return false;
  const ScopeExit close(CloseClipboard);
  if (!EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, block.get())) return false;
  [[maybe_unused]] void* const handedOver = block.release();  // The system owns it now.
  return true;
}

}  // namespace varur
