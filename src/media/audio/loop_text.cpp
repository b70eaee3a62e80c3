/*
 * Reads a loop area from the start of a small text file. The bytes are decoded to UTF-16, then a
 * view of them is consumed from the front: each helper skips to what it looks for, so the start
 * must come before the end or length. A missing tag or number, or an empty area, gives nothing.
 */
#include "media/audio/loop_text.h"

#include <algorithm>
#include <limits>

#include "media/base/bytes.h"
#include "media/io/files.h"
#include "media/text/convert.h"

namespace varur {
namespace {

// Tags that lie further into the text are not found.
constexpr std::size_t kExaminedUnits = 240;
constexpr std::u16string_view kDigits = u"0123456789";

std::u16string DecodeByMark(std::string_view bytes) {
  constexpr std::pair<std::string_view, CharCodeFormat> kMarks[] = {
      {"\xFF\xFE", CharCodeFormat::kUtf16Le},
      {"\xFE\xFF", CharCodeFormat::kUtf16Be},
      {"\xEF\xBB\xBF", CharCodeFormat::kUtf8},
  };
  for (const auto& [mark, code] : kMarks) {
    if (bytes.starts_with(mark)) return ToUtf16(bytes.substr(mark.size()), code);
  }
  // Text without a mark is taken as Shift-JIS.
  return ToUtf16(bytes, CharCodeFormat::kShiftJis);
}

void SkipToAnyOf(std::u16string_view& text, std::u16string_view units) {
  // When none of the units is found, the view becomes empty, which the callers see as a missing
  // value or tag.
  text.remove_prefix(std::min(text.find_first_of(units), text.size()));
}

// The first digits after the next "=".
std::optional<std::int64_t> TakeValue(std::u16string_view& text) {
  SkipToAnyOf(text, u"=");
  SkipToAnyOf(text, kDigits);
  if (text.empty()) return std::nullopt;

  std::int64_t value = 0;
  // Larger numbers stay at 2147483647, so neither this product nor the later sum of start and
  // length can overflow.
  for (; !text.empty() && kDigits.contains(text.front()); text.remove_prefix(1))
    value = std::min<std::int64_t>(value * 10 + (text.front() - u'0'), std::numeric_limits<std::int32_t>::max());
  return value;
}

}  // namespace

std::u16string LoopTextPath(std::u16string_view soundPath) {
  // "a.ogg" becomes "a_loop.txt". A path without a dot is kept whole.
  return std::u16string(soundPath.substr(0, soundPath.rfind(u'.'))) + u"_loop.txt";
}

std::optional<LoopArea> ParseLoopText(std::span<const std::byte> file) {
  const std::u16string decoded = DecodeByMark(AsText(file));
  std::u16string_view text = std::u16string_view(decoded).substr(0, kExaminedUnits);

  // The first capital L in the text has to begin the tag.
  SkipToAnyOf(text, u"L");
  if (!text.starts_with(u"LOOPSTART")) return std::nullopt;
  const auto start = TakeValue(text);
  SkipToAnyOf(text, u"L");
  const bool isLength = text.starts_with(u"LOOPLENGTH");
  if (!isLength && !text.starts_with(u"LOOPEND")) return std::nullopt;
  const auto second = TakeValue(text);
  if (!start || !second) return std::nullopt;

  // A start of 100 with a length of 50 ends at 150, while an end of 50 would be refused below.
  const LoopArea area = {*start, isLength ? *start + *second : *second};
  return area.start < area.end ? std::optional(area) : std::nullopt;
}

std::optional<LoopArea> ReadLoopTextFile(std::u16string_view soundPath) {
  const auto file = ReadWholeFile(LoopTextPath(soundPath));
  return file ? ParseLoopText(*file) : std::nullopt;
}

}  // namespace varur
