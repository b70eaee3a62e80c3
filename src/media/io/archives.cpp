#include "media/io/archives.h"

#include <new>
#include <string>
#include <unordered_map>

#include "media/base/lock.h"
#include "media/base/log.h"
#include "media/base/tracked.h"
#include "media/io/archive.h"
#include "media/io/disk.h"
#include "media/io/path.h"
#include "media/io/plain_file.h"
#include "media/text/convert.h"
#include "media/text/string_functions.h"

namespace varur {
namespace {

constexpr std::u16string_view kDefaultExtension = u"VRA";
constexpr std::size_t kLongestExtension = 63;
constexpr std::size_t kMostOpenArchives = 4096;
constexpr long kMostOpenFiles = 32768;

// Archives are known by this form of their path.
std::u16string Normalize(std::u16string_view path) { return StrUprW(MakeAbsolutePath(path)); }

struct ArchiveSettings {
  std::u16string extension{kDefaultExtension};
  std::optional<std::string> keyText;
  ArchiveLookupOrder order = ArchiveLookupOrder::kArchiveFirst;
};

struct Redirection {
  std::shared_ptr<Archive> archive;  // Null when none serves the path.
  std::u16string_view innerPath;
};

// The open archives. One that nobody uses stays open, so that its next member costs no decoding of the index.
class ArchiveTable {
 public:
  explicit ArchiveTable(const ArchiveSettings& settings) : settings_(settings) {}

  Redirection Resolve(std::u16string_view path) {
    // Most paths lie in the archive of the one before, which spares the failed opens on the way to it. That archive
    // serves them even after the extension has changed, and when it cannot, nothing does.
    if (lastFolderLength_ != 0 && path.size() > lastFolderLength_ && IsPathSeparator(path[lastFolderLength_]) &&
        path.starts_with(std::u16string_view(lastArchive_).substr(0, lastFolderLength_))) {
      return Through(path, lastFolderLength_, lastArchive_);
    }

    const std::size_t firstComponent = path.starts_with(u"\\\\") ? 2 : 0;
    for (std::size_t end = path.find_first_of(kPathSeparators, firstComponent); end != path.npos;
         end = path.find_first_of(kPathSeparators, end + 1)) {
      std::u16string archivePath;
      archivePath.reserve(end + 1 + settings_.extension.size());
      archivePath.append(path, 0, end).append(1, u'.').append(settings_.extension);
      if (Redirection found = Through(path, end, archivePath); found.archive) {
        lastArchive_ = std::u16string_view(archivePath);
        lastFolderLength_ = end;
        return found;
      }
    }
    return {};
  }

  bool Preload(const std::u16string& path, bool async) {
    const auto entry = Acquire(path, [&] { return Archive::OpenWholeInMemory(path, settings_.keyText, async); });
    if (entry) ++(*entry)->preloads;
    return entry.has_value();
  }

  // Leaves the table as it was, so that a later pre-load still finds the archive closed and reads it whole.
  std::expected<void, ArchiveFault> Check(const std::u16string& path) {
    if (entries_.contains(path)) return {};
    const Archive::Opened archive = Archive::OpenOnDisk(path, settings_.keyText);
    if (!archive) {
      ReportFault(path, archive.error());
      return std::unexpected(archive.error());
    }
    return {};
  }

  void ReleasePreload(const std::u16string& path) {
    const auto found = entries_.find(path);
    if (found == entries_.end()) return;
    if (found->second.preloads > 0) --found->second.preloads;
    ReleaseUnusedArchives();
  }

 private:
  struct Entry {
    std::shared_ptr<Archive> archive;
    int preloads = 0;
  };

  // Tries the archive at `archivePath` for what follows the path's first `folderLength` characters.
  Redirection Through(std::u16string_view path, std::size_t folderLength, std::u16string_view archivePath) {
    const auto entry = Acquire(archivePath, [&] { return Archive::OpenOnDisk(archivePath, settings_.keyText); });
    if (!entry) return {};
    return {(*entry)->archive, path.substr(folderLength + 1)};
  }

  // A full table counts as no archive, so that the real file is tried.
  std::expected<Entry*, ArchiveFault> Acquire(std::u16string_view path, auto open) {
    if (const auto found = entries_.find(path); found != entries_.end()) return &found->second;
    if (entries_.size() == kMostOpenArchives) ReleaseUnusedArchives();
    if (entries_.size() == kMostOpenArchives) return std::unexpected(ArchiveFault::kNoArchive);
    Archive::Opened archive = open();
    if (!archive) {
      ReportFault(path, archive.error());
      return std::unexpected(archive.error());
    }
    return &entries_.emplace(ToTracked(path), Entry{std::move(*archive)}).first->second;
  }

  // What is no archive is passed over in silence: every folder along a path is tried as one.
  static void ReportFault(std::u16string_view path, ArchiveFault fault) {
    if (fault == ArchiveFault::kDamaged) AddLogFormatU16(u"アーカイブファイル %s は破損しています", path);
    if (fault == ArchiveFault::kOtherKey)
      AddLogFormatU16(u"アーカイブファイル %s は設定されたキーでは読み込めません", path);
  }

  void ReleaseUnusedArchives() {
    std::erase_if(entries_,
                  [](const auto& item) { return item.second.preloads == 0 && item.second.archive.use_count() == 1; });
  }

  const ArchiveSettings& settings_;
  // Found by any form of the path, without a tracked copy of it.
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view path) const { return std::hash<std::u16string_view>()(path); }
  };
  struct PathEqual {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
  };

  TrackedUnorderedMap<TrackedU16String, Entry, PathHash, PathEqual> entries_{TrackedAllocator<Entry>()};
  // The archive of the last prefix search and the length of the folder it stands for; 0 before the first.
  TrackedU16String lastArchive_{TrackedAllocator<char16_t>()};
  std::size_t lastFolderLength_ = 0;
};

// The lock guards the rest. It is not held while a member is decoded or read.
struct ArchiveLayer {
  TracedCriticalSection lock;
  ArchiveSettings settings;
  std::optional<ArchiveTable> table;
  // Every open file holds a share of it. It lasts as long as the process, like static storage, so it stays out of
  // the tracked blocks that the library's end reports.
  std::shared_ptr<const void> openFileToken = std::make_shared<char>();

  ArchiveTable& Table() { return table ? *table : table.emplace(settings); }
};

ArchiveLayer& Layer() {
  static ArchiveLayer layer;
  return layer;
}

Redirection ResolveArchivePath(std::u16string_view normalizedPath) {
  const ScopedLock lock(Layer().lock);
  return Layer().Table().Resolve(normalizedPath);
}

std::unique_ptr<Stream> OpenFromArchive(std::u16string_view path, OpenOptions options) {
  const std::u16string normalized = Normalize(path);
  const auto [archive, innerPath] = ResolveArchivePath(normalized);
  return archive ? archive->OpenMember(innerPath, options.asyncRead) : nullptr;
}

std::unique_ptr<Stream> OpenInLookupOrder(std::u16string_view path, OpenOptions options) {
  auto first = OpenFromArchive, second = OpenPlainFile;
  if (const ScopedLock lock(Layer().lock); Layer().settings.order != ArchiveLookupOrder::kArchiveFirst) {
    std::swap(first, second);
  }
  auto stream = first(path, options);
  return stream ? std::move(stream) : second(path, options);
}

// Null when too many files are open.
std::shared_ptr<const void> CountOpenFile() {
  const ScopedLock lock(Layer().lock);
  const long openFiles = Layer().openFileToken.use_count() - 1;
  return openFiles < kMostOpenFiles ? Layer().openFileToken : nullptr;
}

}  // namespace

int InitArchiveLayer() {
  const ScopedLock lock(Layer().lock);
  if (Layer().table) return -1;
  Layer().Table();
  return 0;
}

int TermArchiveLayer() {
  const ScopedLock lock(Layer().lock);
  if (!Layer().table) return -1;
  Layer().table.reset();
  return 0;
}

void SetArchiveFileExtension(std::string_view extension) {
  const std::u16string wide = StrUprW(ToUtf16(extension));
  const ScopedLock lock(Layer().lock);
  Layer().settings.extension = wide.empty() || wide.size() > kLongestExtension ? kDefaultExtension : wide;
}

void SetArchiveKeyText(std::optional<std::string_view> text) {
  const ScopedLock lock(Layer().lock);
  Layer().settings.keyText = text;
}

void SetArchiveLookupOrder(ArchiveLookupOrder order) {
  const ScopedLock lock(Layer().lock);
  Layer().settings.order = order;
}

int LoadArchiveIntoMemory(std::string_view path, bool async) {
  const std::u16string normalized = Normalize(ToUtf16(path));
  const ScopedLock lock(Layer().lock);
  return Layer().Table().Preload(normalized, async) ? 0 : -1;
}

std::expected<void, ArchiveFault> CheckArchive(std::string_view path) {
  const std::u16string normalized = Normalize(ToUtf16(path));
  const ScopedLock lock(Layer().lock);
  return Layer().Table().Check(normalized);
}

void ReleasePreloadedArchive(std::string_view path) {
  const std::u16string normalized = Normalize(ToUtf16(path));
  const ScopedLock lock(Layer().lock);
  if (Layer().table) Layer().table->ReleasePreload(normalized);
}

std::unique_ptr<Stream> ArchiveAwareOpen(std::u16string_view path, OpenOptions options) try {
  auto token = CountOpenFile();
  if (!token) {
    AddLogTextU16(u"同時に開けるファイルの数が限界を超えました\n");
    return nullptr;
  }
  auto stream = OpenInLookupOrder(path, options);
  if (stream) stream->KeepAlive(std::move(token));
  return stream;
} catch (const std::bad_alloc&) {
  AddLogTextU16(u"ファイルの情報を格納するメモリの確保に失敗しました\n");
  return nullptr;
}

std::unique_ptr<FileSearch> ArchiveAwareSearch(std::u16string_view pattern) {
  const std::u16string normalized = Normalize(pattern);
  const auto [archive, innerPattern] = ResolveArchivePath(normalized);
  return archive ? ListedSearch::Of(archive->Index().List(innerPattern)) : disk::Search(pattern);
}

}  // namespace varur
