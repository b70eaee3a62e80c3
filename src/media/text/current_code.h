// The code in which the library takes and returns narrow text. Wide text is always UTF-16.
#pragma once

#include "media/text/char_code.h"

namespace varur {

enum class CharSet : int { kShiftJis = 1, kKorean, kBig5, kGb2312, kWestern, kIso8859_15, kUtf8 };

// Until one is set, the code follows the system's code page, and is Shift-JIS where that is none of ours.
CharCodeFormat CurrentCharCode();
void SetCurrentCharCode(CharCodeFormat code);

// The character set of the last current code that had one.
CharSet GetCharSetNumber();

}  // namespace varur
