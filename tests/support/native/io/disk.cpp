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
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "media/io/path.h"
#include "media/text/convert.h"
#include "media/text/string_functions.h"

namespace varur {
namespace {

// The archive layer tries each folder of a path, in capitals and with the archive extension, so every file that is not
// there would list the folders from the root down again. So the spellings found are kept, and used while the host still
// has them; and a folder's listing is kept, and used while the folder's modification time is the same and was at least
// a second old when it was listed: a later change could not have kept that time, however coarse the file system's
// clock.
class HostNames {
 public:
  std::optional<std::string> Spelling(const std::string& path) {
    const std::scoped_lock lock(mutex_);
    const auto known = spellings_.find(path);
    if (known == spellings_.end()) return std::nullopt;
    if (access(known->second.c_str(), F_OK) == 0) return known->second;
    spellings_.erase(known);
    return std::nullopt;
  }

  // How the host spells `path`, when `folder` (the host's spelling of its folder: empty for the current one, else
  // ending in "/") has a name that is `name`, its last component, but for letter case.
  std::optional<std::string> Respell(const std::string& path, const std::string& folder, const std::string& name) {
    const std::scoped_lock lock(mutex_);
    for (const std::string& candidate : Listing(folder)) {
      if (strcasecmp(candidate.c_str(), name.c_str()) == 0) {
        Keep(spellings_, path, folder + candidate);
        return folder + candidate;
      }
    }
    return std::nullopt;
  }

  std::vector<std::string> Names(const std::string& folder) {
    const std::scoped_lock lock(mutex_);
    return Listing(folder);
  }

 private:
  // A folder made where a removed one was may get its number, but not its time.
  using FolderId = std::pair<dev_t, ino_t>;
  struct Listed {
    timespec modified;
    std::vector<std::string> names;
  };

  template <typename Map, typename Key, typename Value>
  static void Keep(Map& map, Key&& key, Value&& value) {
    constexpr std::size_t kMostKept = 4096;
    if (map.size() >= kMostKept) map.clear();
    map.insert_or_assign(std::forward<Key>(key), std::forward<Value>(value));
  }

  const std::vector<std::string>& Listing(const std::string& folder) {
    static const std::vector<std::string> kNone;
    const char* const path = folder.empty() ? "." : folder.c_str();
    struct stat status;
    if (stat(path, &status) != 0) return kNone;
    const FolderId id = {status.st_dev, status.st_ino};
    if (const auto listed = listings_.find(id); listed != listings_.end() &&
                                                listed->second.modified.tv_sec == status.st_mtim.tv_sec &&
                                                listed->second.modified.tv_nsec == status.st_mtim.tv_nsec) {
      return listed->second.names;
    }
    Listed listed = {status.st_mtim, {}};
    if (DIR* const listing = opendir(path)) {
      while (const dirent* const entry = readdir(listing)) listed.names.emplace_back(entry->d_name);
      closedir(listing);
    }
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - status.st_mtim.tv_sec <= 1) {
      fresh_ = std::move(listed.names);
      return fresh_;
    }
    Keep(listings_, id, std::move(listed));
    return listings_.at(id).names;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, std::string> spellings_;
  std::map<FolderId, Listed> listings_;
  std::vector<std::string> fresh_;  // A listing too new to keep, until the next one.
};

HostNames& KnownNames() {
  static HostNames names;
  return names;
}

// Spells each component the way its folder does, where one has it.
std::string WithHostCase(const std::string& path) {
  if (path.empty() || access(path.c_str(), F_OK) == 0) return path;
  if (auto known = KnownNames().Spelling(path)) return *std::move(known);
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == path.npos ? "" : WithHostCase(path.substr(0, slash)) + '/';
  const std::string name = path.substr(slash + 1);
  return KnownNames().Respell(path, folder, name).value_or(folder + name);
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
  for (const std::string& hostName : KnownNames().Names(folder)) {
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
