#include "runtime/shell/download/temporary_file.h"

#include <utility>

#include "media/base/bytes.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

namespace disk = varur::disk;

constexpr int kMostAttempts = 100;

}  // namespace

TemporaryFile::TemporaryFile(const std::string& path) {
  for (int attempt = 0; attempt < kMostAttempts && !file_; ++attempt) {
    const std::u16string candidate = Utf8ToWide(attempt == 0 ? path : path + std::to_string(attempt));
    disk::Delete(candidate);
    file_ = disk::CreateNew(candidate);
    if (file_) path_ = candidate;
  }
}

TemporaryFile::~TemporaryFile() {
  file_.reset();
  if (!path_.empty()) disk::Delete(path_);
}

bool TemporaryFile::Append(std::string_view bytes) {
  return file_->WriteAt(std::exchange(size_, size_ + bytes.size()), varur::AsBytes(bytes)) == bytes.size();
}

bool TemporaryFile::Close() {
  const auto file = std::move(file_);
  return file->Flush() && file->Close();
}

bool TemporaryFile::Settle(const std::optional<std::string>& target) {
  if (target && !disk::RenameOver(path_, Utf8ToWide(*target))) return false;
  path_.clear();
  return true;
}

}  // namespace kest
