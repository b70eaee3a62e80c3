/*
 * Creates folders, writes text files and merges one folder tree into another. MoveFolderTree
 * brings both paths into one form and checks them before the recursive MoveContents does the work,
 * and CleanUpDownloadFolder relies on it.
 */
#include "runtime/support/files.h"

#include <vector>

#include "media/base/bytes.h"
#include "media/io/disk.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/platform.h"
#include "runtime/support/replace_file.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

namespace disk = varur::disk;

// With a "/" at the end, ready for a name to be added.
std::string AsFolder(std::string_view path) {
  std::string folder = ReplaceAll(path, "\\", "/");
  if (!folder.empty() && !folder.ends_with('/')) folder += '/';
  return folder;
}

// Listed in full before anything moves, since a search is undefined while its folder changes.
std::optional<std::vector<varur::FileInfoW>> ListFolder(const std::u16string& folder) {
  const auto search = disk::Search(folder + u'*');
  if (!search) return std::nullopt;
  std::vector<varur::FileInfoW> entries;
  while (auto entry = search->Next()) {
    // The search also lists "." and "..", and following those would lead the recursion back into
    // the same folder or out of it.
    if (!entry->name.starts_with(u'.')) entries.push_back(*entry);
  }
  return entries;
}

bool MoveContents(const std::u16string& source, const std::u16string& target) {
  // Comes before the target is created, so a source that cannot be listed leaves no new folder
  // behind.
  const auto entries = ListFolder(source);
  if (!entries) return false;
  disk::CreateFolder(target);
  for (const varur::FileInfoW& entry : *entries) {
    const std::u16string from = source + entry.name;
    const std::u16string to = target + entry.name;
    // A failure ends the whole move at once, and what has moved by then stays in the target.
    if (!(entry.isFolder ? MoveContents(from + u'/', to + u'/') : disk::RenameOver(from, to))) return false;
    if (entry.isFolder) disk::RemoveFolder(from);
  }
  return true;
}

}  // namespace

std::u16string GetExecutableFolder() {
  const std::u16string path = platform::ExecutablePath();
  // Without a separator, npos + 1 wraps to 0 and the result is empty.
  return path.substr(0, path.find_last_of(u"/\\") + 1);
}

std::string GetExecutableFolderUtf8() { return WideToUtf8(GetExecutableFolder()); }

std::string CreateFolderPath(std::string_view path, std::string_view base) {
  const std::string relative = ReplaceAll(ReplaceAll(path, "\\", "/"), "..", "");
  // Goes from the outermost folder inwards, as a parent must exist first: "a/b/c.txt" creates "a",
  // then "a/b", and returns "c.txt".
  for (auto slash = relative.find('/'); slash != relative.npos; slash = relative.find('/', slash + 1)) {
    disk::CreateFolder(Utf8ToWide(AsFolder(base) + relative.substr(0, slash)));
  }
  return relative.substr(relative.rfind('/') + 1);
}

bool TryWriteTextFile(std::string_view text, std::string_view path) {
  return ReplaceWholeFile(path, varur::AsBytes(ReplaceAll(text, "\n", "\r\n"))) == WriteResult::kWritten;
}

bool WriteTextFile(std::string_view text, std::string_view path) {
  if (TryWriteTextFile(text, path)) return true;
  ShowMessageBox(FormatMessageText("%sに書き込めませんでした。\r\nアクセス権限などをご確認下さい。", path),
                 GetMessageText("書き込みエラー"));
  return false;
}

bool MoveFolderTree(std::string_view source, std::string_view target) {
  const std::string from = AsFolder(source);
  const std::string to = AsFolder(target);
  // Windows ignores case in names, so "Data/" and "data/" are one folder, which must not be moved
  // onto itself. An empty path would stand for the current folder.
  if (from.empty() || to.empty() || ToLowerAscii(from) == ToLowerAscii(to)) return false;
  return MoveContents(Utf8ToWide(from), Utf8ToWide(to));
}

void CleanUpDownloadFolder() {
  const std::string leftovers = GameDataPath() + "_NetDownloadData";
  if (MoveFolderTree(leftovers, GameDataPath())) disk::RemoveFolder(Utf8ToWide(leftovers));
}

}  // namespace kest
