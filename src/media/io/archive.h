// One open archive: on disk, loaded whole, or in an image that the caller holds.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "media/base/tracked.h"
#include "media/io/archive_index.h"

namespace varur {

// Any number of threads may use an archive at once. Its open members keep it alive.
class Archive : public TrackedObject, public std::enable_shared_from_this<Archive> {
 public:
  using KeyText = std::optional<std::string_view>;  // None means the default key.

  using Opened = std::expected<std::shared_ptr<Archive>, ArchiveFault>;

  // A file that cannot be opened is no archive.
  static Opened OpenOnDisk(std::u16string_view path, KeyText key = {});
  // With `async`, deciphering is put off until the first use.
  static Opened OpenWholeInMemory(std::u16string_view path, KeyText key = {}, bool async = false);

  // Each of these returns null for what is no archive, is damaged, or has another key.
  // The names in an image are always taken for Shift-JIS. A borrowed image must outlive the archive.
  static std::shared_ptr<Archive> OpenInMemory(Buffer image, KeyText key = {});
  // Deciphers the image where it lies, and enciphers it again at the end.
  static std::shared_ptr<Archive> OpenInPlace(std::span<std::byte> image, KeyText key = {});
  // Leaves the image as it is; reads decipher what they copy.
  static std::shared_ptr<Archive> OpenReadOnly(std::span<const std::byte> image, KeyText key = {});

  ~Archive();

  const ArchiveIndex& Index() const { return *index_; }

  // Null when there is no such file or it is damaged. A compressed member is decoded whole: at once, or with
  // `asyncRead` when its bytes are first asked for.
  std::unique_ptr<Stream> OpenMember(std::u16string_view path, bool asyncRead = false);

  // A member's bytes without a copy. Only an uncompressed member of a deciphered image has them.
  std::optional<std::span<const std::byte>> ViewMember(std::u16string_view path);

 private:
  explicit Archive(KeyText key) : keyString_(ToTracked(ArchiveKeyString(key))) {}

  static Opened Open(Stream& source, KeyText key, std::optional<CharCodeFormat> nameCode = {});

  bool IsEnciphered() const { return enciphered_ && writableImage_.empty(); }
  ArchiveKey KeyOf(const ArchiveEntry& file) const;
  void DecipherImageOnce();
  void XorEveryMember();

  const TrackedString keyString_;
  bool enciphered_ = false;
  std::unique_ptr<const ArchiveIndex> index_;

  // An archive on disk has a path and holds its file open, so that it cannot change under the index.
  TrackedU16String path_{TrackedAllocator<char16_t>()};
  std::unique_ptr<Stream> file_;

  std::span<const std::byte> image_;
  std::span<std::byte> writableImage_;  // The same, when we may decipher it.
  Buffer ownImage_;
  std::once_flag deciphered_;
};

}  // namespace varur
