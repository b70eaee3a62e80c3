/*
 * Turns a key or character message into one unit for the buffer, or drops it. With a distrusted
 * IME it holds back what the IME is dealing with, and quick repeats of the last recorded unit,
 * which keys and characters share. Otherwise only the mapping of line feeds and the list of typed
 * controls limit what gets through.
 */
#include "media/text_entry/typing_filter.h"

#include <algorithm>
#include <array>

#include "media/text_entry/char_buffer.h"

namespace varur {
namespace {

constexpr int kRepeatMilliseconds = 40;

constexpr std::array kTypedControls{control::kSelectAll, control::kCopy,  control::kBackspace,
                                    control::kTab,       control::kEnter, control::kDelete,
                                    control::kPaste,     control::kCut,   control::kEscape};

char16_t UnitOf(EditingKey key) {
  switch (key) {
    case EditingKey::kDelete: return control::kDelete;
    case EditingKey::kLeft: return control::kLeft;
    case EditingKey::kRight: return control::kRight;
    case EditingKey::kUp: return control::kUp;
    case EditingKey::kDown: return control::kDown;
    case EditingKey::kHome: return control::kHome;
    case EditingKey::kEnd: return control::kEnd;
    case EditingKey::kPageUp: return control::kPageUp;
    default: return control::kPageDown;
  }
}

}  // namespace

std::optional<char16_t> TypingFilter::Accept(EditingKey key, Moment now) {
  if (distrustIme_ && now.composing) return std::nullopt;
  const char16_t unit = UnitOf(key);
  // The added 1 also catches a repeat exactly 40 ms later, which a character would survive.
  return Record(unit, now.milliseconds, kRepeatMilliseconds + 1) ? std::optional(unit) : std::nullopt;
}

std::optional<char16_t> TypingFilter::Accept(char16_t unit, Moment now) {
  if (distrustIme_ && (now.composing || (now.imeOpen && !IsControlUnit(unit)))) return std::nullopt;
  if (!Record(unit, now.milliseconds, kRepeatMilliseconds)) return std::nullopt;
  if (unit == u'\n') return control::kEnter;
  if (IsControlUnit(unit) && std::ranges::count(kTypedControls, unit) == 0) return std::nullopt;
  return unit;
}

bool TypingFilter::Record(char16_t unit, int now, int interval) {
  // A dropped repeat does not move lastTime_: of equal units at 0, 30 and 60 ms, only the second
  // is dropped. A time before the last one never counts as a repeat.
  if (distrustIme_ && unit == lastUnit_ && now >= lastTime_ && now - lastTime_ < interval) return false;
  lastUnit_ = unit;
  lastTime_ = now;
  return true;
}

}  // namespace varur
