// Writes a whole file so that a crash, a power cut or a full disk leaves either the old content or the new.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kest {

enum class WriteResult { kWritten, kDiskFull, kFailed };

// The path is UTF-8 and its folder must exist. Shows no message; safe on any thread.
[[nodiscard]] WriteResult ReplaceWholeFile(std::string_view path, std::span<const std::byte> bytes);

}  // namespace kest
