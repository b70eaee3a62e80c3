// The library's own converters stand in for the system's. They drop what they cannot convert instead of replacing it.
#include "runtime/support/platform.h"

#include <chrono>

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
