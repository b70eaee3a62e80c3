// One description of a record serves measuring, writing and reading, so the three cannot drift apart:
//
//   void Visit(FieldBuffer& buffer, Shake& shake) {
//     buffer(shake.strength, shake.framesLeft);
//     if (buffer.Format() >= kFormatWithShakeSpeed) buffer(shake.speed);
//     buffer.Require(shake.strength >= 0);
//   }
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "media/base/bytes.h"
#include "media/base/geometry.h"

namespace kest {

using varur::Point;

// Fields are little-endian. Once a pass has failed it stays failed and touches no further field, so a caller checks
// once, at the end.
class FieldBuffer {
 public:
  using TextFilter = std::string (*)(std::string_view);

  static FieldBuffer Measure(int format);
  static FieldBuffer Write(std::size_t measuredSize, int format);
  static FieldBuffer Read(std::vector<std::byte> bytes, int format);

  // A number takes its own width, a bool one byte and an enum that of its underlying type. A string is a Text, a
  // vector a List, and an array just its elements. Any other type needs a Visit function.
  template <typename... Fields>
  void operator()(Fields&... fields) {
    (Field(fields), ...);
  }

  // For fields that are stored as another type than the one they are kept in.
  template <varur::Scalar Stored, typename... Fields>
  void As(Fields&... fields) {
    (Converted<Stored>(fields), ...);
  }

  // A length that counts a closing zero, then that many bytes. A text too long for `Length` fails the pass.
  template <std::integral Length = std::int32_t>
  void Text(std::string& text) {
    std::size_t length = text.size() + 1;
    Count<Length>(length);
    TextBytes(text, length);
  }

  // A Text that may hold compiled control codes, which old saves keep in an older form.
  template <std::integral Length = std::int32_t>
  void CodedText(std::string& text) {
    Text<Length>(text);
    if (Reading() && upgradeCodes_) text = upgradeCodes_(text);
  }

  // A count that `Stored` cannot hold, or a negative one, fails the pass.
  template <std::integral Stored = std::int32_t>
  void Count(std::size_t& count) {
    Require(Reading() || std::in_range<Stored>(count));
    auto stored = static_cast<Stored>(count);
    Field(stored);
    Require(std::in_range<std::size_t>(stored));
    count = failed_ ? 0 : static_cast<std::size_t>(stored);
  }

  // A count, then the elements. The list grows only as elements arrive, so a forged count allocates nothing.
  template <std::integral Stored = std::int32_t, typename T, typename VisitElement>
  void List(std::vector<T>& list, VisitElement visitElement) {
    std::size_t count = list.size();
    Count<Stored>(count);
    if (Reading() && !failed_) list.clear();
    for (std::size_t i = 0; i < count && !failed_; ++i) visitElement(Reading() ? list.emplace_back() : list[i]);
  }

  // Rejects a value the same way as a cut-off file.
  void Require(bool condition) { failed_ |= !condition; }

  // Brings a value that was just read into range, where any number in the range is as good as the one stored.
  void Limit(int& value, int lowest, int highest) const {
    if (Reading()) value = std::clamp(value, lowest, highest);
  }

  bool Reading() const { return pass_ == Pass::kRead; }
  bool Measuring() const { return pass_ == Pass::kMeasure; }
  [[nodiscard]] bool Failed() const { return failed_; }
  int Format() const { return format_; }
  std::size_t Position() const { return position_; }
  bool AtEnd() const { return position_ == bytes_.size(); }
  std::vector<std::byte> Release() { return std::exchange(bytes_, {}); }

  void SetFormat(int format) { format_ = format; }
  // Makes a reading pass convert every text that follows to UTF-8.
  void ConvertTextsWith(TextFilter toUtf8) { toUtf8_ = toUtf8; }
  void UpgradeCodesWith(TextFilter upgradeCodes) { upgradeCodes_ = upgradeCodes; }

 private:
  enum class Pass { kMeasure, kWrite, kRead };

  FieldBuffer(Pass pass, std::vector<std::byte> bytes, int format);

  bool Fits(std::size_t size);
  void Raw(void* field, std::size_t size);
  void TextBytes(std::string& text, std::size_t length);

  template <typename Stored, typename T>
  void Converted(T& field) {
    auto stored = static_cast<Stored>(field);
    Field(stored);
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed byte is a number, whose sign carries over.
    if (Reading() && !failed_) field = static_cast<T>(stored);
  }

  template <typename T>
  void Field(T& field) {
    if constexpr (varur::Scalar<T>) {
      Raw(&field, sizeof field);
    } else if constexpr (std::is_enum_v<T>) {
      Converted<std::underlying_type_t<T>>(field);
    } else {
      Visit(*this, field);
    }
  }

  void Field(bool& flag) { Converted<std::uint8_t>(flag); }
  void Field(std::string& text) { Text(text); }
  void Field(Point& point) { (*this)(point.x, point.y); }

  template <typename T, std::size_t N>
  void Field(std::array<T, N>& elements) {
    for (T& element : elements) Field(element);
  }

  template <typename T>
  void Field(std::vector<T>& list) {
    List(list, [this](T& element) { Field(element); });
  }

  template <typename First, typename Second>
  void Field(std::pair<First, Second>& pair) {
    (*this)(pair.first, pair.second);
  }

  template <typename Key, typename Value>
  void Field(std::map<Key, Value>& map) {
    std::vector<std::pair<Key, Value>> entries(map.begin(), map.end());
    Field(entries);
    if (Reading()) map = {entries.begin(), entries.end()};
  }

  // A flag, then the value if there is one.
  template <typename T>
  void Field(std::optional<T>& value) {
    bool present = value.has_value();
    Field(present);
    if (Reading()) value = present ? std::optional(T{}) : std::nullopt;
    if (value) Field(*value);
  }

  Pass pass_;
  std::vector<std::byte> bytes_;
  std::size_t position_ = 0;
  int format_;
  bool failed_ = false;
  TextFilter toUtf8_ = nullptr;
  TextFilter upgradeCodes_ = nullptr;
};

// Runs `describe(FieldBuffer&)` to measure and then to write. Nothing is returned when a field does not fit its form.
template <typename Describe>
std::optional<std::vector<std::byte>> WriteFields(int format, const Describe& describe) {
  FieldBuffer measured = FieldBuffer::Measure(format);
  describe(measured);
  if (measured.Failed()) return std::nullopt;
  FieldBuffer written = FieldBuffer::Write(measured.Position(), format);
  describe(written);
  if (written.Failed()) return std::nullopt;
  return written.Release();
}

}  // namespace kest
