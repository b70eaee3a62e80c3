#include "media/input/xinput_identity.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "media/text/convert.h"

namespace varur {
namespace {

constexpr std::size_t kIdDigits = 4;

// 0 when the field is missing.
std::uint32_t HexField(std::string_view id, std::string_view label) {
  const std::size_t start = id.find(label);
  if (start == std::string_view::npos) return 0;
  const std::string_view digits = id.substr(start + label.size(), kIdDigits);
  std::uint32_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return value;
}

}  // namespace

bool HasXInputProductName(std::u16string_view name) {
  std::u16string upper(name);
  std::ranges::transform(upper, upper.begin(), [](char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; });
  return upper.contains(u"XBOX 360 FOR WINDOWS") || upper.contains(u"XBOX ONE FOR WINDOWS");
}

std::optional<std::uint32_t> XInputProductOf(std::u16string_view deviceId) {
  const std::string id = Utf16ToUtf8(deviceId);
  if (!id.contains("IG_")) return std::nullopt;
  return HexField(id, "PID_") << 16 | HexField(id, "VID_");
}

}  // namespace varur
