/*
 * Walks a stream chunk by chunk: an eight-byte header of tag and size, then the body. A search
 * skips bodies until a tag matches, so it sees just the chunks ahead of the stream's position.
 */
#include "media/audio/decoders/riff.h"

#include <algorithm>
#include <array>

#include "media/base/bytes.h"

namespace varur {

bool ReadRiffTag(Stream& stream, std::string_view expected) {
  std::array<std::byte, 4> tag;
  return stream.ReadExactly(tag) && AsText(tag) == expected;
}

std::optional<std::uint64_t> FindRiffChunk(Stream& stream, std::string_view tag,
                                           std::optional<std::uint64_t> dataSize) {
  for (std::array<std::byte, 8> header; stream.ReadExactly(header);) {
    ByteReader fields(header);
    const std::string_view found = AsText(fields.Take(4));
    const std::uint64_t size = found == "data" && dataSize ? *dataSize : fields.Read<std::uint32_t>();
    if (found == tag) return size;
    SkipRiffChunk(stream, size);
  }
  return std::nullopt;
}

void SkipRiffChunk(Stream& stream, std::uint64_t size) {
  const auto present = static_cast<std::int64_t>(std::min(size, stream.Remaining()));
  // A body of odd size is followed by a padding byte: 5 bytes move the stream by 6.
  stream.Seek(present + present % 2, SeekOrigin::kCurrent);
}

}  // namespace varur
