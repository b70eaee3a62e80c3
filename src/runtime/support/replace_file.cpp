#include "runtime/support/replace_file.h"

#include "media/io/disk.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

namespace disk = varur::disk;

// No command can name a file with "%" in it, so this never costs the game one of its own.
constexpr char16_t kDraftSuffix[] = u".%new";

WriteResult LastFailure() { return disk::WasFull() ? WriteResult::kDiskFull : WriteResult::kFailed; }

WriteResult WriteThrough(std::u16string_view path, std::span<const std::byte> bytes) {
  const auto file = disk::CreateNew(path);
  const bool written = file && file->WriteAt(0, bytes) == bytes.size() && file->Flush() && file->Close();
  return written ? WriteResult::kWritten : LastFailure();
}

}  // namespace

WriteResult ReplaceWholeFile(std::string_view path, std::span<const std::byte> bytes) {
  const std::u16string target = Utf8ToWide(path);
  const std::u16string draft = target + kDraftSuffix;
  disk::Delete(draft);  // A crash may have left one.

  WriteResult result = WriteThrough(draft, bytes);
  if (result == WriteResult::kWritten && !disk::RenameOver(draft, target)) result = LastFailure();
  if (result != WriteResult::kWritten) disk::Delete(draft);
  return result;
}

}  // namespace kest
