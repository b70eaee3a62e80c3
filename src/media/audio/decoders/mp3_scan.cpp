/*
 * Finds the run of MP3 frames in a file and checks that they can be played as one stream.
 * ScanMp3() strips the tags and walks the frames twice: first for the highest sample rate, then to
 * collect the frames from the first one at that rate. Both walks go from header to header by the
 * length that ParseMp3FrameHeader() works out. A broken header anywhere, or a change of format
 * later on, means no layout.
 */
#include "media/audio/decoders/mp3_scan.h"

#include <algorithm>
#include <bit>

#include "media/base/bytes.h"

namespace varur {
namespace {

constexpr std::size_t kHeaderBytes = 4;

// The order of both enums is that of the two-bit fields in the header, which are cast straight to
// them.
enum class Version { kMpeg25, kReserved, kMpeg2, kMpeg1 };
enum class Layer { kReserved, kThree, kTwo, kOne };

int KilobitsPerSecond(Version version, Layer layer, unsigned index) {
  constexpr short kRows[][16] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III,
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // II
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // and I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // The later versions' layers II and III,
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // and I
  };
  // Layer III is 1 in its enum, so MPEG-1 takes rows 0 to 2. Index 9 of row 0 is 128. Index 0 and
  // the unwritten index 15 give 0, which the caller rejects.
  const int row = version == Version::kMpeg1 ? static_cast<int>(layer) - 1 : layer == Layer::kOne ? 4 : 3;
  return kRows[row][index];
}

std::size_t Id3v2Length(std::span<const std::byte> file) {
  constexpr std::size_t kHead = 10;  // A footer has the same length.
  constexpr unsigned kHasFooter = 0x10;
  if (file.size() < kHead || !AsText(file).starts_with("ID3")) return 0;
  const auto at = [&](std::size_t index) { return std::to_integer<std::size_t>(file[index]); };
  const bool footer = at(3) == 4 && (at(5) & kHasFooter) != 0;
  // The size is stored seven bits to a byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, and with the head
  // the tag is 267 bytes long.
  return kHead + (at(6) << 21) + (at(7) << 14) + (at(8) << 7) + at(9) + (footer ? kHead : 0);
}

std::span<const std::byte> WithoutTags(std::span<const std::byte> file) {
  constexpr std::size_t kId3v1Length = 128;
  const std::size_t start = Id3v2Length(file);
  if (file.size() > kId3v1Length && AsText(file.last(kId3v1Length)).starts_with("TAG"))
    file = file.first(file.size() - kId3v1Length);
  // A tag may claim more than the file holds; then nothing is left, rather than a span out of
  // range.
  return file.subspan(std::min(start, file.size()));
}

// Reads two bytes unchecked; WalkFrames() makes sure of four.
bool StartsWithSync(std::span<const std::byte> bytes) {
  return bytes[0] == std::byte{0xFF} && bytes[1] >= std::byte{0xE0};
}

// Gives `visit` the header and the bytes of each frame. False when it does, or a header is invalid.
bool WalkFrames(std::span<const std::byte> rest, auto visit) {
  while (rest.size() >= kHeaderBytes) {
    // Without a sync the walk moves one byte at a time, which passes over padding or junk between
    // frames.
    std::size_t step = 1;
    if (StartsWithSync(rest)) {
      // The header is big-endian, so the bytes FF FB 90 00 must become 0xFFFB9000.
      const auto header = ParseMp3FrameHeader(std::byteswap(LoadLittleEndian<std::uint32_t>(rest.data())));
      if (!header) return false;
      // The last frame may be cut short, and then gets what bytes there are.
      step = std::min<std::size_t>(header->bytes, rest.size());
      if (!visit(*header, rest.first(step))) return false;
    }
    rest = rest.subspan(step);
  }
  return true;
}

}  // namespace

std::optional<Mp3FrameHeader> ParseMp3FrameHeader(std::uint32_t header) {
  constexpr int kMpeg1Rates[] = {44100, 48000, 32000, 0};
  constexpr unsigned kSync = 0x7FF;
  constexpr unsigned kMono = 3;
  // Takes `width` bits, the lowest of them at `shift`. In 0xFFFB9000, field(12, 4) is 9.
  const auto field = [header](int shift, int width) { return header >> shift & ((1u << width) - 1); };

  const auto version = static_cast<Version>(field(19, 2));
  const auto layer = static_cast<Layer>(field(17, 2));
  if (field(21, 11) != kSync || version == Version::kReserved || layer == Layer::kReserved) return std::nullopt;

  Mp3FrameHeader frame{.channels = field(6, 2) == kMono ? 1 : 2,
                       .rate = kMpeg1Rates[field(10, 2)] / (version == Version::kMpeg1   ? 1
                                                            : version == Version::kMpeg2 ? 2
                                                                                         : 4),
                       .bitsPerSecond = KilobitsPerSecond(version, layer, field(12, 4)) * 1000,
                       .samples = layer == Layer::kOne                                 ? 384
                                  : layer == Layer::kTwo || version == Version::kMpeg1 ? 1152
                                                                                       : 576,
                       .padded = field(9, 1) != 0};
  // Must come before the length is worked out, which divides by the rate.
  if (frame.rate == 0 || frame.bitsPerSecond == 0) return std::nullopt;

  const int slotBytes = layer == Layer::kOne ? 4 : 1;
  frame.bytes = (frame.samples / 8 / slotBytes * frame.bitsPerSecond / frame.rate + frame.padded) * slotBytes;
  return frame;
}

std::optional<Mp3Layout> ScanMp3(std::span<const std::byte> file) {
  const std::span<const std::byte> usable = WithoutTags(file);
  int highestRate = 0;
  const auto noteRate = [&](const Mp3FrameHeader& frame, auto) {
    highestRate = std::max(highestRate, frame.rate);
    return true;
  };

  std::optional<Mp3Layout> layout;
  const auto addFrame = [&](const Mp3FrameHeader& frame, std::span<const std::byte> bytes) {
    // Passes over frames of a lower rate before the first at the highest. With 22050, 44100, 44100
    // the layout starts at the second frame; with 44100, 22050 the last line ends the scan without
    // one.
    if (!layout && frame.rate != highestRate) return true;
    if (!layout) layout = Mp3Layout{frame, bytes};
    // Stretches from the first frame to the end of this one, so bytes lying between frames are
    // included. The layout points into `file`, which must outlive it.
    layout->data = {layout->data.data(), bytes.data() + bytes.size()};
    layout->samples += frame.samples;
    return frame.rate == highestRate && frame.channels == layout->firstFrame.channels;
  };
  // The first walk must be complete before the second compares with highestRate. A file without
  // frames passes both and still gives no layout.
  return WalkFrames(usable, noteRate) && WalkFrames(usable, addFrame) ? layout : std::nullopt;
}

}  // namespace varur
