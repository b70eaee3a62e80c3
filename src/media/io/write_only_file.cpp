#include "media/io/write_only_file.h"

#include "media/io/disk.h"
#include "media/io/path.h"

namespace varur {

WriteOnlyFile::WriteOnlyFile(std::unique_ptr<DiskFile> file) : file_(std::move(file)) {}
WriteOnlyFile::WriteOnlyFile(WriteOnlyFile&&) noexcept = default;
WriteOnlyFile& WriteOnlyFile::operator=(WriteOnlyFile&&) noexcept = default;
WriteOnlyFile::~WriteOnlyFile() = default;

std::optional<WriteOnlyFile> WriteOnlyFile::Open(std::u16string_view path) {
  disk::Delete(path);
  auto file = disk::CreateNew(path);
  if (!file) return std::nullopt;
  return WriteOnlyFile(std::move(file));
}

bool WriteOnlyFile::Write(std::span<const std::byte> bytes) {
  if (!file_) return false;
  const std::size_t written = file_->WriteAt(position_, bytes);
  position_ += written;
  failed_ |= written != bytes.size();
  return written == bytes.size();
}

bool WriteOnlyFile::Seek(std::int64_t offset, SeekOrigin origin) {
  if (!file_) return false;
  std::uint64_t target = offset;
  if (origin == SeekOrigin::kCurrent) target += position_;
  if (origin == SeekOrigin::kEnd) target += file_->Size();
  if (static_cast<std::int64_t>(target) < 0) {
    failed_ = true;
    return false;
  }
  position_ = target;
  return true;
}

bool WriteOnlyFile::Close() {
  const auto file = std::move(file_);
  return file && file->Close() && !failed_;
}

bool WriteWholeFile(std::u16string_view path, std::span<const std::byte> bytes) {
  auto file = WriteOnlyFile::Open(path);
  if (!file) return false;
  file->Write(bytes);
  if (file->Close()) return true;
  disk::Delete(path);
  return false;
}

bool DeleteFileByName(std::u16string_view path) { return disk::Delete(path); }

std::optional<TemporaryFile> OpenNewTemporaryFile(std::u16string_view extension) {
  const auto reserved = disk::ReserveTemporaryName();
  if (!reserved) return std::nullopt;

  std::u16string path = MakeAbsolutePath(*reserved);
  if (!extension.empty()) path.append(u".").append(extension);
  auto file = WriteOnlyFile::Open(path);
  if (!file || !extension.empty()) disk::Delete(*reserved);
  if (!file) return std::nullopt;
  return TemporaryFile{std::move(*file), std::move(path)};
}

}  // namespace varur
