#include "runtime/support/platform.h"

#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include "media/base/win/wide.h"

namespace kest::platform {
namespace {

// `convert` is called first without a buffer, for the size, and then with one.
template <typename Text>
Text Converted(auto convert) {
  Text text(convert(nullptr, 0), 0);
  convert(text.data(), static_cast<int>(text.size()));
  return text;
}

}  // namespace

std::u16string CodePageToWide(std::string_view text, int codePage) {
  return Converted<std::u16string>([&](char16_t* buffer, int size) {
    return MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), varur::AsWide(buffer), size);
  });
}

std::string WideToCodePage(std::u16string_view text, int codePage) {
  return Converted<std::string>([&](char* buffer, int size) {
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the size goes with it.
    return WideCharToMultiByte(codePage, 0, varur::AsWide(text.data()), static_cast<int>(text.size()), buffer, size,
                               nullptr, nullptr);
  });
}

std::optional<std::string> EncodeBase64(std::span<const std::byte> bytes) {
  constexpr DWORD kFormat = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
  const auto size = static_cast<DWORD>(bytes.size());
  // The first answer counts the terminator, the second does not.
  DWORD length = 0;
  if (!CryptBinaryToStringA(data, size, kFormat, nullptr, &length)) return std::nullopt;
  std::string text(length, '\0');
  if (!CryptBinaryToStringA(data, size, kFormat, text.data(), &length)) return std::nullopt;
  text.resize(length);
  return text;
}

std::u16string ExecutablePath() {
  std::u16string path(UNICODE_STRING_MAX_CHARS, u'\0');
  path.resize(GetModuleFileNameW(nullptr, varur::AsWide(path.data()), UNICODE_STRING_MAX_CHARS));
  return path;
}

std::uint32_t TickCount() { return GetTickCount(); }

}  // namespace kest::platform
