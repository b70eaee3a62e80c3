#include "media/io/file_handle.h"

#include <memory>

#include "media/base/async_load.h"
#include "media/base/handle_table.h"
#include "media/base/log.h"
#include "media/io/files.h"
#include "media/io/path.h"
#include "media/text/convert.h"

namespace varur {
namespace {

constexpr int kNotOpened = 0;

struct FileHandleData : HandleObject {
  std::unique_ptr<Stream> stream;
};

std::unique_ptr<HandleTable<FileHandleData>> files;

Stream* StreamOf(int handle) {
  const FileHandleData* const file = files ? files->Get(handle) : nullptr;
  return file ? file->stream.get() : nullptr;
}

}  // namespace

int InitFileHandleType() {
  if (files) return -1;
  AddLogTextU16(u"ファイルアクセス処理の初期化...");
  files = std::unique_ptr<HandleTable<FileHandleData>>(new HandleTable<FileHandleData>(HandleType::kFile));
  files->SetDumpCallback(DumpFileHandleInfo);
  AddLogTextU16(u"成功\n");
  return 0;
}

int TermFileHandleType() {
  if (!files) return -1;
  files.reset();
  return 0;
}

int OpenFileReadHandle(std::string_view path, bool asyncRead) {
  return CreateFileReadHandle(ToUtf16(path), asyncRead, IsAsyncLoadEnabled());
}

int CreateFileReadHandle(std::u16string_view path, bool asyncRead, bool asyncLoad) {
  InitFileHandleType();
  FileHandleData* const file = files->Create();
  if (!file) return kNotOpened;

  // The current folder may have changed by the time a loading thread gets to it.
  TrackedU16String ownPath = ToTracked(asyncLoad ? MakeAbsolutePath(path) : std::u16string(path));
  const int handle = LoadHandle(file->Handle(), asyncLoad, [file, ownPath = std::move(ownPath), asyncRead] {
    file->stream = OpenStreamByPath(ownPath, {.asyncRead = asyncRead});
    return file->stream ? 0 : -1;
  });
  return handle < 0 ? kNotOpened : handle;
}

int ReadFromFileHandle(void* buffer, int byteCount, int handle) {
  Stream* const stream = StreamOf(handle);
  if (!stream || byteCount < 0) return -1;

  const std::span destination(static_cast<std::byte*>(buffer), byteCount);
  if (!IsAsyncLoadEnabled()) return static_cast<int>(stream->Read(destination));

  // The count is left as the handle's asynchronous result. A file that reads in the background counts what was
  // asked for, as when it is read at once, but the bytes must be there before the handle stops loading.
  return QueueHandleWork({&handle, 1}, [stream, destination] {
    const auto count = static_cast<int>(stream->Read(destination));
    stream->FinishRead();
    return count;
  });
}

// The size is found by a seek to the end, so the stream's end flag is cleared.
int DumpFileHandleInfo(int handle) {
  Stream* const stream = StreamOf(handle);
  if (!stream) return -1;
  const std::uint64_t position = stream->Tell();
  stream->Seek(0, SeekOrigin::kEnd);
  const std::uint64_t size = stream->Tell();
  stream->Seek(static_cast<std::int64_t>(position));
  return AddLogFormatU16(u"Handle:0x%08x Type:Normal    FileSize:%lld CurrentPos:%lld", handle, size, position);
}

std::int64_t GetFileSizeByName(std::string_view path) {
  const auto stream = OpenStreamByPath(ToUtf16(path));
  return stream ? static_cast<std::int64_t>(stream->Size()) : -1;
}

}  // namespace varur
