// Finds the chunks of a RIFF file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "media/io/stream.h"

namespace varur {

// Reads four bytes and compares them.
bool ReadRiffTag(Stream& stream, std::string_view expected);

// Walks on from a chunk's header, leaves the stream at the body of the first chunk with that tag and returns the size
// that it claims. `dataSize` replaces the size of "data" chunks, which an RF64 file keeps elsewhere.
std::optional<std::uint64_t> FindRiffChunk(Stream& stream, std::string_view tag,
                                           std::optional<std::uint64_t> dataSize = std::nullopt);

// From the start of a chunk's body to the next header.
void SkipRiffChunk(Stream& stream, std::uint64_t size);

}  // namespace varur
