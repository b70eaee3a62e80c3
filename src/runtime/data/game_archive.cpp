#include "runtime/data/game_archive.h"

#include <array>
#include <cstdint>
#include <utility>

#include "media/base/bytes.h"
#include "media/io/disk.h"
#include "runtime/data/data_file.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

constexpr std::size_t kHeaderSize = 64;
constexpr std::uint16_t kMagic = 0x5844;
constexpr std::uint16_t kFormatVersion = 8;

constexpr std::string_view kKindWords[] = {"KSTA", "KSTB", "KSTC"};
constexpr std::string_view kBuiltInKeys[] = {
#include "archive_keys.inc"
};

int IndexOf(ArchiveProbe kind) { return std::to_underlying(kind) - std::to_underlying(ArchiveProbe::kKindA); }

ArchiveProbe Classify(std::span<const std::byte> header) {
  varur::ByteReader reader(header);
  if (reader.Read<std::uint16_t>() != kMagic) return ArchiveProbe::kNotAnArchive;
  if (reader.Read<std::uint16_t>() != kFormatVersion) return ArchiveProbe::kTooOld;
  for (const ArchiveProbe kind : {ArchiveProbe::kKindA, ArchiveProbe::kKindB, ArchiveProbe::kKindC}) {
    if (varur::AsText(header.subspan(kArchiveKindOffset)) == ArchiveKindWord(kind)) return kind;
  }
  return ArchiveProbe::kUnknownVersion;
}

// Even an empty folder lists ".".
bool IsFolder(std::string_view path) { return varur::disk::Search(Utf8ToWide(path) + u"/*") != nullptr; }

}  // namespace

std::string_view ArchiveKindWord(ArchiveProbe kind) { return kKindWords[IndexOf(kind)]; }

std::string_view BuiltInArchiveKey(ArchiveProbe kind) { return kBuiltInKeys[IndexOf(kind)]; }

ArchiveProbe ProbeArchiveVersion(std::string_view path) {
  const auto file = varur::disk::OpenForReading(Utf8ToWide(path));
  if (!file) return IsFolder(path.substr(0, path.rfind('.'))) ? ArchiveProbe::kFolder : ArchiveProbe::kNothing;
  std::array<std::byte, kHeaderSize> header;
  return file->ReadAt(0, header) == header.size() ? Classify(header) : ArchiveProbe::kNotAnArchive;
}

std::string FindGameArchive(std::string_view folder) {
  const std::string path = std::string(folder).append(kArchiveKeyFile);
  return ReadRecord<std::string>(OpenDataFile(FileKind::kArchiveKey, path)).value_or("");
}

}  // namespace kest
