// Opens the input as an archive, lists its folders and reads its files.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "media/io/archive.h"
#include "media/io/files.h"
#include "media/io/memory_stream.h"
#include "media/text/convert.h"

namespace {

using namespace varur;

std::u16string PathOf(const ArchiveEntry& entry) {
  std::u16string path = ToUtf16(entry.searchName, CharCodeFormat::kShiftJis);
  return entry.parent ? PathOf(*entry.parent) + u'/' + path : path;
}

void ReadEverything(Archive& archive) {
  for (const ArchiveEntry& entry : archive.Index().AllEntries()) {
    const std::u16string path = PathOf(entry);
    if (entry.isFolder) {
      archive.Index().List(path + u"/*?.*");
    } else if (const auto member = archive.OpenMember(path)) {
      // A member that opens must deliver all that it promises.
      member->Seek(1);
      if (!ReadToEnd(*member)) std::abort();
    }
  }
}

// An image's names are always Shift-JIS, so the other codes are reached through the index alone.
void ListInStatedCode(std::span<const std::byte> image) {
  MemoryStream stream(image);
  const auto header = ReadArchiveHeader(stream);
  auto bytes = header ? ReadArchiveIndex(stream, *header, ArchiveDeriveKey("")) : std::nullopt;
  if (const auto index = bytes ? ArchiveIndex::Parse(std::move(*bytes), *header) : nullptr) index->List(u"*");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = std::as_bytes(std::span(data, size));
  ListInStatedCode(image);
  if (const auto archive = Archive::OpenReadOnly(image)) ReadEverything(*archive);

  std::vector<std::byte> copy(image.begin(), image.end());
  if (const auto archive = Archive::OpenInPlace(copy)) ReadEverything(*archive);
  if (!std::ranges::equal(copy, image)) std::abort();
  return 0;
}
