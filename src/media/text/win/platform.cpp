/*
 * Answers code page questions through Win32; the bytes of one character become one UTF-16 unit, or
 * 0 when they are not valid in the code page.
 */
#include "media/text/platform.h"

#include <windows.h>

#include <iterator>

namespace varur::platform {

int OemCodePage() { return static_cast<int>(GetOEMCP()); }

char16_t DecodeCodePageChar(int codePage, std::string_view bytes) {
  wchar_t units[8];
  const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                        units, static_cast<int>(std::size(units)));
  return count > 0 ? units[0] : 0;
}

}  // namespace varur::platform
