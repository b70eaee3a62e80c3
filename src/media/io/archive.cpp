/*
 * Opens archives from disk or memory and hands out streams or views of their members. Every way of
 * opening goes through Open, which reads the header, derives the key and parses the index; the
 * caller then attaches the file or image. A writable image is deciphered whole, once, while a file
 * or a read-only image stays enciphered and its member streams get a key.
 */
#include "media/io/archive.h"

#include "media/io/archive_member.h"
#include "media/io/files.h"
#include "media/io/memory_stream.h"
#include "media/io/plain_file.h"

namespace varur {
namespace {

constexpr std::size_t kLongestMemberKeyText = 2040;

template <typename Byte>
std::span<Byte> StoredBytes(std::span<Byte> image, const StoredForm& form) {
  // The index check lets an empty member have any position, even past the image's end, where
  // subspan would be undefined.
  if (form.size == 0) return {};
  return image.subspan(static_cast<std::size_t>(form.position), static_cast<std::size_t>(form.StoredSize()));
}

}  // namespace

auto Archive::Open(Stream& source, KeyText key, std::optional<CharCodeFormat> nameCode) -> Opened {
  auto header = ReadArchiveHeader(source);
  if (!header) return std::unexpected(header.error());
  header->nameCode = nameCode.value_or(header->nameCode);

  std::shared_ptr<Archive> archive(new Archive(key), std::default_delete<Archive>(), TrackedAllocator<Archive>());
  auto indexBytes = ReadArchiveIndexOrFault(source, *header, ArchiveDeriveKey(archive->keyString_));
  if (!indexBytes) return std::unexpected(indexBytes.error());
  archive->enciphered_ = header->enciphered;
  archive->index_ = ArchiveIndex::Parse(std::move(*indexBytes), *header);
  if (!archive->index_) return std::unexpected(ArchiveFault::kDamaged);
  return archive;
}

auto Archive::OpenOnDisk(std::u16string_view path, KeyText key) -> Opened {
  auto file = OpenPlainFile(path);
  if (!file) return std::unexpected(ArchiveFault::kNoArchive);
  auto archive = Open(*file, key);
  if (!archive) return archive;
  (*archive)->path_ = path;
  (*archive)->file_ = std::move(file);
  return archive;
}

auto Archive::OpenWholeInMemory(std::u16string_view path, KeyText key, bool async) -> Opened {
  const auto file = OpenPlainFile(path);
  if (!file) return std::unexpected(ArchiveFault::kNoArchive);
  auto archive = Open(*file, key);
  if (!archive) return archive;
  // Open has already moved the stream while reading header and index, so it goes back to the start
  // for the whole image.
  auto image = file->Seek(0) ? ReadToEnd(*file) : std::nullopt;
  if (!image) return std::unexpected(ArchiveFault::kDamaged);
  (*archive)->ownImage_ = std::move(*image);
  (*archive)->image_ = (*archive)->writableImage_ = (*archive)->ownImage_;
  if (!async) (*archive)->DecipherImageOnce();
  return archive;
}

std::shared_ptr<Archive> Archive::OpenInMemory(Buffer image, KeyText key) {
  auto archive = OpenInPlace(image, key);
  // The spans set by OpenInPlace point into this buffer, so moving it must leave the bytes where
  // they are.
  if (archive) archive->ownImage_ = std::move(image);
  return archive;
}

std::shared_ptr<Archive> Archive::OpenInPlace(std::span<std::byte> image, KeyText key) {
  auto archive = OpenReadOnly(image, key);
  if (!archive) return nullptr;
  archive->writableImage_ = image;
  archive->DecipherImageOnce();
  return archive;
}

std::shared_ptr<Archive> Archive::OpenReadOnly(std::span<const std::byte> image, KeyText key) {
  MemoryStream source(image);
  auto archive = Open(source, key, CharCodeFormat::kShiftJis);
  if (!archive) return nullptr;
  (*archive)->image_ = image;
  return *archive;
}

Archive::~Archive() {
  // XOR is its own inverse, so a second pass gives a caller's writable image its enciphered bytes
  // back. A file or a read-only image has no writable span, and the pass ends at once.
  const bool imageIsBorrowed = ownImage_.empty();
  if (imageIsBorrowed) XorEveryMember();
}

std::unique_ptr<Stream> Archive::OpenMember(std::u16string_view path, bool asyncRead) {
  const ArchiveEntry* const entry = index_->FindFile(path);
  if (!entry) return nullptr;
  DecipherImageOnce();

  // Each member has a stream of its own on the archive, so that members can be read side by side.
  MemberSource source{.archive = file_ ? OpenPlainFile(path_) : OpenMemoryStream(image_), .form = entry->data};
  if (!source.archive) return nullptr;
  source.archive->KeepAlive(shared_from_this());
  if (IsEnciphered()) {
    source.key = KeyOf(*entry);
  } else if (!file_) {
    source.view = StoredBytes(image_, entry->data);
  }
  return OpenArchiveMember(std::move(source), asyncRead);
}

std::optional<std::span<const std::byte>> Archive::ViewMember(std::u16string_view path) {
  const ArchiveEntry* const entry = index_->FindFile(path);
  if (!entry || entry->data.IsCompressed() || file_ || IsEnciphered()) return std::nullopt;
  DecipherImageOnce();
  return StoredBytes(image_, entry->data);
}

// From the key string, the file's name and the names of its folders from the inside out.
ArchiveKey Archive::KeyOf(const ArchiveEntry& file) const {
  std::string text(keyString_);
  // For A.TXT in folder SUB the text is the key string, then A.TXT, then SUB; the root adds
  // nothing, as its name is empty. The length is checked before each name is added, so the last
  // one may overshoot and is cut below.
  for (const ArchiveEntry* entry = &file; entry && text.size() < kLongestMemberKeyText; entry = entry->parent) {
    text += entry->searchName;
  }
  return ArchiveDeriveKey(std::string_view(text).substr(0, kLongestMemberKeyText));
}

void Archive::DecipherImageOnce() {
  std::call_once(deciphered_, [this] { XorEveryMember(); });
}

void Archive::XorEveryMember() {
  if (!enciphered_ || writableImage_.empty()) return;
  for (const ArchiveEntry& entry : index_->AllEntries()) {
    // A folder's data fields describe no stored bytes. The key phase starts at the member's size
    // and must match the one in Member::ReadStored, or images and streams would decipher
    // differently.
    if (!entry.isFolder) ArchiveXorCrypt(StoredBytes(writableImage_, entry.data), entry.data.size, KeyOf(entry));
  }
}

}  // namespace varur
