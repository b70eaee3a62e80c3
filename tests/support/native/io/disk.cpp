// The host's file system made to look like a Windows drive "Z:": both separators work and letter case is ignored.
#include "media/io/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "media/io/path.h"
#include "media/text/convert.h"
#include "media/text/string_functions.h"

namespace varur {
namespace {

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* const listing = opendir(folder.empty() ? "." : folder.c_str())) {
    while (const dirent* const entry = readdir(listing)) names.emplace_back(entry->d_name);
    closedir(listing);
  }
  return names;
}

// Spells each component the way its folder does, where one has it.
std::string WithHostCase(const std::string& path) {
  if (path.empty() || access(path.c_str(), F_OK) == 0) return path;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == path.npos ? "" : WithHostCase(path.substr(0, slash)) + '/';
  const std::string name = path.substr(slash + 1);
  for (const std::string& candidate : NamesIn(folder)) {
    if (strcasecmp(candidate.c_str(), name.c_str()) == 0) return folder + candidate;
  }
  return folder + name;
}

std::string HostPath(std::u16string_view path) {
  if (path.starts_with(u"Z:") || path.starts_with(u"z:")) path.remove_prefix(2);
  std::string host = Utf16ToUtf8(path);
  std::ranges::replace(host, '\\', '/');
  return WithHostCase(host);
}

std::u16string DrivePath(std::string host) {
  std::ranges::replace(host, '/', '\\');
  return u"Z:" + Utf8ToUtf16(host);
}

DateData ToLocalDate(std::time_t time) {
  std::tm date{};
  localtime_r(&time, &date);
  return {date.tm_year + 1900, date.tm_mon + 1, date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec};
}

class HostFile final : public DiskFile {
 public:
  explicit HostFile(int descriptor) : descriptor_(descriptor) {}
  ~HostFile() override { Close(); }

  struct stat Status() const {
    struct stat status{};
    fstat(descriptor_, &status);
    return status;
  }

  std::uint64_t Size() const override { return Status().st_size; }

  std::size_t ReadAt(std::uint64_t position, std::span<std::byte> destination) override {
    return std::max<ssize_t>(pread(descriptor_, destination.data(), destination.size(), position), 0);
  }

  std::size_t WriteAt(std::uint64_t position, std::span<const std::byte> bytes) override {
    // Only the write after a short one says why it was short.
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t written = pwrite(descriptor_, &bytes[done], bytes.size() - done, position + done);
      if (written <= 0) break;
      done += written;
    }
    return done;
  }

  bool Flush() override { return fsync(descriptor_) == 0; }

  bool Close() override { return descriptor_ >= 0 && close(std::exchange(descriptor_, -1)) == 0; }

 private:
  int descriptor_;
};

std::unique_ptr<DiskFile> Open(std::u16string_view path, int flags) {
  const int descriptor = open(HostPath(path).c_str(), flags | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  auto file = std::make_unique<HostFile>(descriptor);
  if (!S_ISREG(file->Status().st_mode)) return nullptr;
  return file;
}

}  // namespace

namespace disk {

std::unique_ptr<DiskFile> OpenForReading(std::u16string_view path) { return Open(path, O_RDONLY); }

std::unique_ptr<DiskFile> CreateNew(std::u16string_view path) { return Open(path, O_WRONLY | O_CREAT | O_EXCL); }

std::unique_ptr<DiskFile> OpenForWriting(std::u16string_view path) { return Open(path, O_WRONLY | O_CREAT); }

bool Delete(std::u16string_view path) { return unlink(HostPath(path).c_str()) == 0; }

bool RenameOver(std::u16string_view from, std::u16string_view to) {
  const std::string target = HostPath(to);
  struct stat status;
  if (stat(target.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0) {
    errno = EACCES;
    return false;
  }
  return std::rename(HostPath(from).c_str(), target.c_str()) == 0;
}

bool CreateFolder(std::u16string_view path) { return mkdir(HostPath(path).c_str(), 0777) == 0; }

bool RemoveFolder(std::u16string_view path) { return rmdir(HostPath(path).c_str()) == 0; }

// A test fills the disk by lowering RLIMIT_FSIZE.
bool WasFull() { return errno == ENOSPC || errno == EDQUOT || errno == EFBIG; }

std::optional<std::u16string> ReserveTemporaryName() {
  const char* const folder = std::getenv("TMPDIR");
  std::string path = std::string(folder ? folder : "/tmp") + "/tmpXXXXXX";
  const int descriptor = mkstemp(path.data());
  if (descriptor < 0) return std::nullopt;
  close(descriptor);
  return DrivePath(path);
}

std::unique_ptr<FileSearch> Search(std::u16string_view pattern) {
  const std::u16string_view fileName = SplitPathAtLastSeparator(pattern).fileName;
  const std::string folder = HostPath(pattern.substr(0, pattern.size() - fileName.size()));
  const std::u16string wildcard = fileName == u"*.*" ? u"*" : StrUprW(fileName);

  std::vector<FileInfoW> matches;
  for (const std::string& hostName : NamesIn(folder)) {
    const std::u16string name = Utf8ToUtf16(hostName);
    struct stat status;
    if (!MatchWildcard(StrUprW(name), wildcard) || stat((folder + hostName).c_str(), &status) != 0) continue;
    const bool isFolder = S_ISDIR(status.st_mode);
    matches.push_back({name, isFolder, isFolder ? 0 : static_cast<std::uint64_t>(status.st_size),
                       ToLocalDate(status.st_ctime), ToLocalDate(status.st_mtime)});
  }
  std::ranges::sort(matches, {}, [](const FileInfoW& info) { return StrUprW(info.name); });
  return ListedSearch::Of(std::move(matches));
}

std::u16string CurrentDirectory() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? DrivePath(path) : u"";
}

bool ChangeDirectory(std::u16string_view path) { return chdir(HostPath(path).c_str()) == 0; }

}  // namespace disk

DateData FileTimeToLocalDate(std::uint64_t fileTime) {
  constexpr std::time_t kSecondsFrom1601To1970 = 11'644'473'600;
  return ToLocalDate(static_cast<std::time_t>(fileTime / 10'000'000) - kSecondsFrom1601To1970);
}

}  // namespace varur
