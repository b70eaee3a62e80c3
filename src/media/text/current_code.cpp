/*
 * Keeps the program's current code and the character set that goes with it, both settled on first
 * use. Each getter first runs the lazy default, which goes through the same setter as a caller's
 * choice. A zero character set marks that nothing has been set yet.
 */
#include "media/text/current_code.h"

#include <atomic>
#include <optional>

#include "media/text/platform.h"

namespace varur {
namespace {

std::optional<CharSet> CharSetOf(CharCodeFormat code) {
  switch (code) {
    case CharCodeFormat::kShiftJis: return CharSet::kShiftJis;
    case CharCodeFormat::kUhc: return CharSet::kKorean;
    case CharCodeFormat::kBig5: return CharSet::kBig5;
    case CharCodeFormat::kGb2312: return CharSet::kGb2312;
    case CharCodeFormat::kWindows1252: return CharSet::kWestern;
    case CharCodeFormat::kIso8859_15: return CharSet::kIso8859_15;
    case CharCodeFormat::kUtf8: return CharSet::kUtf8;
    default: return std::nullopt;
  }
}

CharCodeFormat DefaultCode() {
  const auto system = static_cast<CharCodeFormat>(platform::OemCodePage());
  return CharSetOf(system) && system != CharCodeFormat::kUtf8 ? system : CharCodeFormat::kShiftJis;
}

// Both are zero until a code is set.
std::atomic<CharCodeFormat> currentCode;
std::atomic<CharSet> currentCharSet;

void SetupDefaultCharCodes() {
  if (currentCharSet == CharSet{}) SetCurrentCharCode(DefaultCode());
}

}  // namespace

CharCodeFormat CurrentCharCode() {
  SetupDefaultCharCodes();
  return currentCode;
}

void SetCurrentCharCode(CharCodeFormat code) {
  const CharSet before = currentCharSet;
  // The code is stored before the character set, because a reader takes a non-zero set as proof
  // that the code is there.
  currentCode = code;
  // Never left zero, or the next getter would replace the chosen code with the default.
  currentCharSet = CharSetOf(code).value_or(before == CharSet{} ? CharSet::kShiftJis : before);
}

CharSet GetCharSetNumber() {
  SetupDefaultCharCodes();
  return currentCharSet;
}

}  // namespace varur
