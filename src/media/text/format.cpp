/*
 * Builds printf-style text by eating the format from its front: ordinary characters are copied,
 * and a "%" leads to a Directive and a letter that picks the writer. Arguments are taken strictly
 * in order, so a "*" width comes first, then a "*" precision, then the value. The writers go
 * through WriteField, which lays out sign, prefix, padding and body, and output reaches the result
 * through Put, which enforces the limit.
 */
#include "media/text/format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "media/text/char_code.h"
#include "media/text/convert.h"
#include "media/text/current_code.h"
#include "media/text/digits.h"
#include "media/text/string_functions.h"

namespace varur {
namespace {

// Keeps a wild width or precision from taking all memory.
constexpr int kLargestField = 1 << 20;

// An absent precision differs from 0: integers then have at least one digit, floats use 6, and
// strings go uncut.
struct Directive {
  bool left = false;
  bool zeros = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  int width = 0;
  std::optional<int> precision;
  int bits = 32;
};

std::string_view SignOf(bool negative, const Directive& directive) {
  if (negative) return "-";
  if (directive.plus) return "+";
  return directive.space ? " " : "";
}

// Serves every narrow code as well as UTF-16, because in none of them is "%" a later unit of a character.
template <typename Char>
class Formatter {
 public:
  using String = std::basic_string<Char>;
  using View = std::basic_string_view<Char>;

  Formatter(View format, std::span<const FormatArgument> arguments, std::size_t limit)
      : format_(format.substr(0, format.find(Char{}))), arguments_(arguments), limit_(limit) {}

  String Run() && {
    while (!format_.empty() && HasRoom()) {
      // "%%" has no case of its own: the second "%" is no conversion letter, so Convert refuses it
      // and CopyCharacter writes it.
      if (Accept("%") && Convert(ReadDirective())) continue;
      // A directive that is not understood is dropped, and the character that ended it is ordinary text.
      if (!CopyCharacter()) break;
    }
    return std::move(result_);
  }

 private:
  static constexpr bool kWide = std::same_as<Char, char16_t>;
  static CharCodeFormat OutputCode() { return kWide ? CharCodeFormat::kUtf16Le : CurrentCharCode(); }

  static String Widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

  static String InOutputCode(std::string_view narrow, std::u16string_view wide) {
    if constexpr (kWide) {
      return narrow.empty() ? String(wide) : ToUtf16(narrow);
    } else {
      return wide.empty() ? String(narrow) : FromUtf16(wide);
    }
  }

  bool Accept(std::string_view word) {
    if (!std::ranges::equal(format_.substr(0, word.size()), word)) return false;
    format_.remove_prefix(word.size());
    return true;
  }

  FormatArgument NextArgument() { return next_ < arguments_.size() ? arguments_[next_++] : FormatArgument(); }

  static std::string_view Bytes(View text) {
    if constexpr (kWide) {
      return Utf16Bytes(text);
    } else {
      return text;
    }
  }

  static String InCode(const EncodedChar& encoded) {
    String text(encoded.size / sizeof(Char), Char{});
    std::memcpy(text.data(), encoded.bytes.data(), text.size() * sizeof(Char));
    return text;
  }

  // Output goes in pieces, each only whole and with room left for a terminator; the first that does not fit ends
  // the formatting.
  bool HasRoom() const { return !full_ && result_.size() < limit_; }

  // Once full_ is set nothing more is taken, or a short later piece could slip in behind a dropped
  // one. The result never passes limit_, so the subtraction cannot wrap.
  bool Put(View piece) {
    if (full_ || piece.size() > limit_ - result_.size()) return !(full_ = true);
    result_ += piece;
    return true;
  }

  // Goes unit by unit, so padding fills what room is left instead of being refused as a whole.
  void PutRepeated(std::size_t count, Char unit) {
    for (; count > 0 && Put(View(&unit, 1)); --count) continue;
  }

  // A character is written as its value in the output code, and a unit that cannot begin one ends the output.
  bool CopyCharacter() {
    const DecodedChar character = ReadCharCode(Bytes(format_), OutputCode());
    if (!character) return false;
    format_.remove_prefix(character.size / sizeof(Char));
    return Put(InCode(WriteCharCode(character.value, OutputCode())));
  }

  int ReadCount() {
    // The argument may be negative: ReadDirective turns such a width into 0 and such a precision
    // into none.
    if (Accept("*")) return std::min(static_cast<int>(NextArgument().integer), kLargestField);
    int count = 0;
    for (; !format_.empty() && format_[0] >= '0' && format_[0] <= '9'; format_.remove_prefix(1)) {
      // Capped after every digit, so the next step, at most 1048576 * 10 + 9, still fits an int.
      count = std::min(count * 10 + (format_[0] - '0'), kLargestField);
    }
    return count;
  }

  bool ReadFlag(Directive& directive) {
    const auto flag = [this](std::string_view letter, bool& field) { return Accept(letter) && (field = true); };
    return flag("-", directive.left) || flag("0", directive.zeros) || flag("+", directive.plus) ||
           flag(" ", directive.space) || flag("#", directive.alternate);
  }

  int ReadBits() {
    // Longer names come before their own beginnings. With "l" ahead of "ll", "%lld" would leave an
    // "l" where the conversion letter is expected.
    constexpr std::pair<std::string_view, int> kLengths[] = {{"ll", 64}, {"I64", 64}, {"I32", 32}, {"h", 16},
                                                             {"l", 32},  {"w", 32},   {"I", 32}};
    for (const auto& [name, bits] : kLengths) {
      if (Accept(name)) return bits;
    }
    return 32;
  }

  Directive ReadDirective() {
    Directive directive;
    while (ReadFlag(directive)) continue;
    directive.width = std::max(ReadCount(), 0);
    if (Accept(".")) {
      if (const int precision = ReadCount(); precision >= 0) directive.precision = precision;
    }
    directive.bits = ReadBits();
    return directive;
  }

  bool Convert(const Directive& directive) {
    if (format_.empty()) return false;
    switch (const Char letter = format_[0]) {
      case 'c':
      // "%c" takes a unit of the format's own kind and "%C" one of the other, so the test is true
      // just when the argument is wide.
      case 'C': WriteCharacter(directive, (letter == 'c') == kWide); break;
      case 's':
      case 'S': WriteString(directive); break;
      case 'd':
      case 'i': WriteSigned(directive); break;
      case 'u': WriteUnsigned(directive, 10, ""); break;
      case 'o': WriteUnsigned(directive, 8, "0"); break;
      case 'x': WriteUnsigned(directive, 16, "0x"); break;
      case 'X': WriteUnsigned(directive, 16, "0X"); break;
      case 'p': WriteUnsigned({.left = directive.left, .width = directive.width, .precision = 8}, 16, "0X"); break;
      case 'a':
      case 'e':
      case 'f':
      case 'g': WriteFloat(directive, static_cast<char>(letter), false); break;
      case 'A':
      case 'E':
      case 'G': WriteFloat(directive, static_cast<char>(letter - 'A' + 'a'), true); break;
      // Accepted without output, and no argument is used up.
      case 'n':
      case 'Z': break;
      default: return false;
    }
    format_.remove_prefix(1);
    return true;
  }

  // A string's text is cut to the units that fit; every other piece goes whole or not at all. Right-aligned
  // padding is zeros with the "0" flag; leading zeros are those that a precision asks for.
  void WriteField(const Directive& directive, std::string_view sign, std::string_view prefix, View body,
                  std::size_t leadingZeros = 0, bool cutToFit = false) {
    const std::size_t used = sign.size() + prefix.size() + leadingZeros + body.size();
    // The larger of the two minus `used` cannot go below zero. For "%+06d" and 42, `used` is 3 and
    // the padding 3; the zeros go after the sign, which gives +00042.
    const std::size_t padding = std::max<std::size_t>(directive.width, used) - used;
    if (!directive.left && !directive.zeros) PutRepeated(padding, ' ');
    Put(Widen(sign));
    Put(Widen(prefix));
    if (!directive.left && directive.zeros) PutRepeated(padding, '0');
    PutRepeated(leadingZeros, '0');
    if (cutToFit && !full_) body = body.substr(0, limit_ - result_.size());
    Put(body);
    if (directive.left) PutRepeated(padding, ' ');
  }

  void WriteCharacter(Directive directive, bool wideArgument) {
    const CharCodeFormat from = wideArgument ? CharCodeFormat::kUtf16Le : CurrentCharCode();
    // The argument's low bits, as many as one unit of its code holds.
    const char32_t value = static_cast<char32_t>(NextArgument().integer) & (wideArgument ? 0xFFFF : 0xFF);
    const char32_t mapped = MapCharCode(value, from, OutputCode());
    // A mapped value of 0 writes no character, yet the padding of width - 1 remains.
    const String text = mapped == 0 ? String() : InCode(WriteCharCode(mapped, OutputCode()));
    // It fills one column however many units it takes.
    directive.width = std::max(directive.width - 1, 0) + static_cast<int>(text.size());
    // With "%3c" and a character of two units the width is now 2 + 2 = 4, so two spaces go in
    // front.
    WriteField(directive, "", "", text);
  }

  void WriteString(const Directive& directive) {
    const FormatArgument argument = NextArgument();
    // A null pointer prints nothing at all, not even its padding.
    if (argument.isNull) return;
    const String text = InOutputCode(argument.narrow, argument.wide);
    WriteField(directive, "", "", directive.precision ? View(text).substr(0, *directive.precision) : View(text), 0,
               true);
  }

  // A precision is the least number of digits and switches the "0" flag off: "%08.5d" with 42
  // gives three spaces and 00042.
  void WriteDigits(Directive directive, std::string_view sign, std::string_view prefix, const std::string& digits) {
    const std::size_t least = directive.precision.value_or(1);
    if (directive.precision) directive.zeros = false;
    WriteField(directive, sign, prefix, Widen(digits), least - std::min(least, digits.size()));
  }

  void WriteSigned(const Directive& directive) {
    // Shifting up and back down drops the unused high bits and copies the sign bit of what is
    // left: "%hd" with 40000 gives -25536.
    const int unused = 64 - directive.bits;
    const std::int64_t value = NextArgument().integer << unused >> unused;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in
    // std::int64_t.
    const auto bits = static_cast<std::uint64_t>(value);
    WriteDigits(directive, SignOf(value < 0, directive), "", IntegerDigits(value < 0 ? 0 - bits : bits, 10));
  }

  void WriteUnsigned(const Directive& directive, int radix, std::string_view prefix) {
    const int unused = 64 - directive.bits;
    // Unsigned shifts fill with zeros, so "%x" prints -1 as ffffffff.
    std::string digits = IntegerDigits(static_cast<std::uint64_t>(NextArgument().integer) << unused >> unused, radix);
    // The prefix also tells the letter case, even where it is not printed.
    if (prefix == "0X") digits = StrUprByCode(CharCodeFormat::kAscii, digits);
    WriteDigits(directive, "", directive.alternate ? prefix : "", digits);
  }

  void WriteFloat(const Directive& directive, char conversion, bool upperCase) {
    const double value = NextArgument().real;
    const FloatStyle style{conversion, upperCase, directive.alternate, directive.precision.value_or(6)};
    const std::string_view sign = std::isnan(value) ? "" : SignOf(value < 0, directive);
    // FloatDigits works on magnitudes, so the sign is split off. Unlike in WriteDigits, a
    // precision keeps the "0" flag: "%08.2f" with 3.14159 gives 00003.14.
    WriteField(directive, sign, "", Widen(FloatDigits(std::abs(value), style)));
  }

  // The part of the format not yet read. It and the arguments are views of the caller's data,
  // which must outlive Run.
  View format_;
  std::span<const FormatArgument> arguments_;
  std::size_t next_ = 0;
  std::size_t limit_;
  String result_;
  bool full_ = false;
};

}  // namespace

std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments, std::size_t limit) {
  return Formatter<char>(format, arguments, limit).Run();
}

std::u16string FormatList(std::u16string_view format, std::span<const FormatArgument> arguments, std::size_t limit) {
  return Formatter<char16_t>(format, arguments, limit).Run();
}

}  // namespace varur
