#include "media/io/files.h"

#include <utility>

#include "media/text/convert.h"

namespace varur {

std::unique_ptr<Stream> OpenStreamByPath(std::u16string_view path, OpenOptions options) {
  return GetStreamFunctionTable().Open(path, options);
}

std::optional<Buffer> ReadWholeFile(std::u16string_view path) {
  const auto stream = OpenStreamByPath(path);
  return stream ? ReadToEnd(*stream) : std::nullopt;
}

std::optional<Buffer> ReadToEnd(Stream& stream) { return ReadToBuffer(stream, stream.Remaining()); }

std::optional<Buffer> ReadToBuffer(Stream& stream, std::uint64_t count) {
  if (count > stream.Remaining() || !std::in_range<std::size_t>(count)) return std::nullopt;
  Buffer bytes;
  if (!bytes.Allocate(static_cast<std::size_t>(count)) || !stream.ReadExactly(bytes) || !stream.FinishRead()) {
    return std::nullopt;
  }
  return bytes;
}

std::unique_ptr<FileSearch> SearchFiles(std::u16string_view pattern) {
  return GetStreamFunctionTable().Search(pattern);
}

std::optional<FileInfo> SearchFilesFirst(std::string_view pattern) {
  const auto search = SearchFiles(ToUtf16(pattern));
  if (!search) return std::nullopt;
  return search->Next().transform([](const FileInfoW& info) { return info.Renamed(FromUtf16(info.name)); });
}

std::u16string GetStreamCurrentDirectory() { return GetStreamFunctionTable().CurrentDirectory(); }

bool ChangeStreamCurrentDirectory(std::u16string_view path) { return GetStreamFunctionTable().ChangeDirectory(path); }

}  // namespace varur
