/*
 * Routes opening, searching and folder calls to one table of functions: the installed one, or the
 * default when there is none. Narrow tables are wrapped in an adapter, so users of
 * GetStreamFunctionTable see only the UTF-16 interface. Installing a table takes ownership and
 * destroys the one before, so a reference obtained earlier must not be used afterwards.
 */
#include "media/io/stream_functions.h"

#include "media/io/archives.h"
#include "media/io/disk.h"
#include "media/io/plain_file.h"
#include "media/text/convert.h"

namespace varur {
namespace {

// The flag is looked at in each Open and Search, so a change takes effect from the next call.
class DefaultTable final : public StreamFunctionTable {
 public:
  std::unique_ptr<Stream> Open(Path path, OpenOptions options) override {
    return archivesOn ? ArchiveAwareOpen(path, options) : OpenPlainFile(path, options);
  }
  std::unique_ptr<FileSearch> Search(Path pattern) override {
    return archivesOn ? ArchiveAwareSearch(pattern) : disk::Search(pattern);
  }
  std::u16string CurrentDirectory() override { return disk::CurrentDirectory(); }
  bool ChangeDirectory(Path path) override { return disk::ChangeDirectory(path); }

  bool archivesOn = true;
};

class NarrowSearchAdapter final : public FileSearch {
 public:
  explicit NarrowSearchAdapter(std::unique_ptr<BasicFileSearch<char>> search) : search_(std::move(search)) {}

  std::optional<FileInfoW> Next() override {
    // An empty result passes through transform as it is, so this search ends where the narrow one
    // does.
    return search_->Next().transform([](const FileInfo& info) { return info.Renamed(ToUtf16(info.name)); });
  }

 private:
  std::unique_ptr<BasicFileSearch<char>> search_;
};

class NarrowTableAdapter final : public StreamFunctionTable {
 public:
  explicit NarrowTableAdapter(std::unique_ptr<StreamFunctionTableA> table) : table_(std::move(table)) {}

  std::unique_ptr<Stream> Open(Path path, OpenOptions options) override {
    return table_->Open(FromUtf16(path), options);
  }
  std::unique_ptr<FileSearch> Search(Path pattern) override {
    auto search = table_->Search(FromUtf16(pattern));
    // No search must stay null: an adapter around null would dereference it in Next.
    return search ? std::unique_ptr<FileSearch>(new NarrowSearchAdapter(std::move(search))) : nullptr;
  }
  std::u16string CurrentDirectory() override { return ToUtf16(table_->CurrentDirectory()); }
  bool ChangeDirectory(Path path) override { return table_->ChangeDirectory(FromUtf16(path)); }

 private:
  std::unique_ptr<StreamFunctionTableA> table_;
};

constinit DefaultTable defaultTable;
constinit std::unique_ptr<StreamFunctionTable> installedTable;

}  // namespace

void InstallStreamFunctionsW(std::unique_ptr<StreamFunctionTable> table) { installedTable = std::move(table); }

void InstallStreamFunctionsA(std::unique_ptr<StreamFunctionTableA> table) {
  // Null brings the default back. Wrapped in an adapter, it would count as an installed table.
  installedTable = table ? std::make_unique<NarrowTableAdapter>(std::move(table)) : nullptr;
}

bool IsDefaultStreamFunctionTable() { return !installedTable; }

StreamFunctionTable& GetStreamFunctionTable() { return installedTable ? *installedTable : defaultTable; }

// This reaches the default table even while another is installed, and shows once the default is in
// use again.
void EnableArchiveRedirect(bool enable) { defaultTable.archivesOn = enable; }

}  // namespace varur
