// Owners of GDI's objects, and its numbers for the character sets.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "media/text/current_code.h"

namespace varur {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

// Deleting a context deselects what it holds, so it must go before those objects do.
struct MemoryDcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

constexpr BYTE GdiCharSet(CharSet charSet) {
  switch (charSet) {
    case CharSet::kShiftJis: return SHIFTJIS_CHARSET;
    case CharSet::kKorean: return HANGUL_CHARSET;
    case CharSet::kBig5: return CHINESEBIG5_CHARSET;
    case CharSet::kGb2312: return GB2312_CHARSET;
    case CharSet::kWestern:
    case CharSet::kIso8859_15: return ANSI_CHARSET;
    default: return DEFAULT_CHARSET;
  }
}

}  // namespace varur
