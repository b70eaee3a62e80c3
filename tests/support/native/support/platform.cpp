// The library's own converters stand in for the system's; they drop what they cannot convert instead of replacing it.
// The Base64 text is the standard form that the system's encoder gives.
#include "runtime/support/platform.h"

#include <chrono>
#include <cstdint>

#include "media/io/disk.h"
#include "media/text/convert.h"
#include "support/native/support/machine.h"

namespace kest::platform {
namespace {

varur::CharCodeFormat FormatOf(int codePage) {
  return codePage == 0 ? varur::CharCodeFormat::kWindows1252 : static_cast<varur::CharCodeFormat>(codePage);
}

}  // namespace

std::u16string CodePageToWide(std::string_view text, int codePage) { return varur::ToUtf16(text, FormatOf(codePage)); }

std::string WideToCodePage(std::u16string_view text, int codePage) {
  return varur::FromUtf16(text, FormatOf(codePage));
}

std::optional<std::string> EncodeBase64(std::span<const std::byte> bytes) {
  constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (const std::byte byte : bytes) {
    bits = bits << 8 | std::to_integer<std::uint32_t>(byte);
    for (bitCount += 8; bitCount >= 6; bitCount -= 6) text += kDigits[bits >> (bitCount - 6) & 63];
  }
  if (bitCount > 0) text += kDigits[bits << (6 - bitCount) & 63];
  while (text.size() % 4 != 0) text += '=';
  return text;
}

// A test's scratch folder thus serves as the game folder.
std::u16string ExecutablePath() { return varur::disk::CurrentDirectory() + u"\\Engine.exe"; }

std::uint32_t TickCount() {
  using namespace std::chrono;
  if (const auto set = test::Support().tickCount) return *set;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace kest::platform

test::SupportMachine& test::Support() {
  static SupportMachine machine;
  return machine;
}
