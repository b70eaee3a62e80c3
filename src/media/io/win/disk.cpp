#include "media/io/disk.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "media/base/win/wide.h"

namespace varur {
namespace {

std::uint64_t Join(DWORD high, DWORD low) { return std::uint64_t{high} << 32 | low; }

DateData ToLocalDate(const FILETIME& time) {
  FILETIME local;
  SYSTEMTIME date;
  if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &date)) return {};
  return {date.wYear, date.wMonth, date.wDay, date.wHour, date.wMinute, date.wSecond};
}

class WindowsFile final : public DiskFile {
 public:
  explicit WindowsFile(HANDLE handle) : handle_(handle) {}
  ~WindowsFile() override { Close(); }

  std::uint64_t Size() const override {
    LARGE_INTEGER size;
    return GetFileSizeEx(handle_, &size) ? size.QuadPart : 0;
  }

  std::size_t ReadAt(std::uint64_t position, std::span<std::byte> destination) override {
    return Transfer(ReadFile, position, destination);
  }

  std::size_t WriteAt(std::uint64_t position, std::span<const std::byte> bytes) override {
    return Transfer(WriteFile, position, bytes);
  }

  bool Flush() override { return FlushFileBuffers(handle_); }

  bool Close() override { return handle_ != nullptr && CloseHandle(std::exchange(handle_, nullptr)); }

 private:
  // One call moves at most a DWORD's worth, and network drives refuse far less.
  static constexpr std::size_t kLargestTransfer = 16 << 20;

  std::size_t Transfer(auto move, std::uint64_t position, auto bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(position + done);
      at.OffsetHigh = static_cast<DWORD>((position + done) >> 32);
      const auto wanted = static_cast<DWORD>(std::min(bytes.size() - done, kLargestTransfer));
      DWORD moved = 0;
      if (!move(handle_, &bytes[done], wanted, &moved, &at) || moved == 0) break;
      done += moved;
    }
    return done;
  }

  HANDLE handle_;
};

std::unique_ptr<DiskFile> Open(std::u16string_view path, DWORD access, DWORD sharing, DWORD disposition) {
  const HANDLE handle =
      CreateFileW(AsWide(std::u16string(path)), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<DiskFile>(new WindowsFile(handle));
}

class WindowsSearch final : public FileSearch {
 public:
  WindowsSearch(HANDLE handle, const WIN32_FIND_DATAW& first) : handle_(handle), found_(first) {}
  ~WindowsSearch() override { FindClose(handle_); }

  std::optional<FileInfoW> Next() override {
    if (std::exchange(firstGiven_, true) && !FindNextFileW(handle_, &found_)) return std::nullopt;
    return FileInfoW{.name = FromWide(found_.cFileName),
                     .isFolder = (found_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                     .size = Join(found_.nFileSizeHigh, found_.nFileSizeLow),
                     .created = ToLocalDate(found_.ftCreationTime),
                     .lastWritten = ToLocalDate(found_.ftLastWriteTime)};
  }

 private:
  HANDLE handle_;
  WIN32_FIND_DATAW found_;
  bool firstGiven_ = false;
};

// For the calls that fill a buffer with a folder's path, or say how large it has to be.
std::u16string AskForFolder(auto ask) {
  std::u16string path(MAX_PATH, u'\0');
  for (;;) {
    const DWORD length = ask(static_cast<DWORD>(path.size()), AsWide(path.data()));
    const bool fitted = length < path.size();
    path.resize(length);
    if (fitted) return path;
  }
}

}  // namespace

namespace disk {

std::unique_ptr<DiskFile> OpenForReading(std::u16string_view path) {
  return Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

std::unique_ptr<DiskFile> CreateNew(std::u16string_view path) { return Open(path, GENERIC_WRITE, 0, CREATE_NEW); }

std::unique_ptr<DiskFile> OpenForWriting(std::u16string_view path) {
  return Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
}

bool Delete(std::u16string_view path) { return DeleteFileW(AsWide(std::u16string(path))); }

// Windows itself refuses a read-only target, but Wine run by the superuser replaces it, so the attribute is asked
// first.
bool RenameOver(std::u16string_view from, std::u16string_view to) {
  const std::u16string target(to);
  const DWORD attributes = GetFileAttributesW(AsWide(target));
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return MoveFileExW(AsWide(std::u16string(from)), AsWide(target),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
}

bool CreateFolder(std::u16string_view path) { return CreateDirectoryW(AsWide(std::u16string(path)), nullptr); }

bool RemoveFolder(std::u16string_view path) { return RemoveDirectoryW(AsWide(std::u16string(path))); }

bool WasFull() {
  const DWORD error = GetLastError();
  return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

std::optional<std::u16string> ReserveTemporaryName() {
  const std::u16string folder = AskForFolder(GetTempPathW);
  wchar_t path[MAX_PATH];
  if (folder.empty() || GetTempFileNameW(AsWide(folder), L"tmp", 0, path) == 0) return std::nullopt;
  return FromWide(path);
}

std::unique_ptr<FileSearch> Search(std::u16string_view pattern) {
  WIN32_FIND_DATAW first;
  const HANDLE handle = FindFirstFileW(AsWide(std::u16string(pattern)), &first);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<FileSearch>(new WindowsSearch(handle, first));
}

std::u16string CurrentDirectory() { return AskForFolder(GetCurrentDirectoryW); }

bool ChangeDirectory(std::u16string_view path) { return SetCurrentDirectoryW(AsWide(std::u16string(path))); }

}  // namespace disk

DateData FileTimeToLocalDate(std::uint64_t fileTime) {
  return ToLocalDate({static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)});
}

}  // namespace varur
