// Finds the MPEG audio frames in a file, between its tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace varur {

struct Mp3FrameHeader {
  int channels = 0;
  int rate = 0;
  int bitsPerSecond = 0;
  int samples = 0;
  int bytes = 0;  // With the header.
  bool padded = false;
};

// The header is big-endian. Nothing without the sync, for a reserved value, and for a frame of free length.
std::optional<Mp3FrameHeader> ParseMp3FrameHeader(std::uint32_t header);

struct Mp3Layout {
  Mp3FrameHeader firstFrame;
  std::span<const std::byte> data;  // From the first frame to the end of the last.
  std::int64_t samples = 0;
};

// Frames before the first one of the highest rate are left out. Nothing when there is none, a header is invalid, or a
// later frame has another rate or channel count.
std::optional<Mp3Layout> ScanMp3(std::span<const std::byte> file);

}  // namespace varur
