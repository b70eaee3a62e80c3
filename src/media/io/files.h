// Opening and finding files by path. Whether a folder or an archive serves a path is decided behind these.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "media/base/buffer.h"
#include "media/io/file_search.h"
#include "media/io/stream.h"
#include "media/io/stream_functions.h"

namespace varur {

// Null when the file cannot be opened. Nothing is logged: the caller knows what the file was for.
std::unique_ptr<Stream> OpenStreamByPath(std::u16string_view path, OpenOptions options = {});

// Nothing when the file is missing, a read fails or memory runs out. A stream is read from its position on.
std::optional<Buffer> ReadWholeFile(std::u16string_view path);
std::optional<Buffer> ReadToEnd(Stream& stream);
std::optional<Buffer> ReadToBuffer(Stream& stream, std::uint64_t count);

// The pattern's last component may hold "*" and "?". Null when nothing matches.
std::unique_ptr<FileSearch> SearchFiles(std::u16string_view pattern);
std::optional<FileInfo> SearchFilesFirst(std::string_view pattern);

// The current folder is always a real one, never one inside an archive.
std::u16string GetStreamCurrentDirectory();
bool ChangeStreamCurrentDirectory(std::u16string_view path);

}  // namespace varur
