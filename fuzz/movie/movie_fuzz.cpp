// Scans any bytes for MP3 frames, and opens them as a Theora movie to decode a few frames out of order.
#include <ogg/ogg.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "media/audio/decoders/mp3_scan.h"
#include "media/io/memory_stream.h"
#include "media/movie/theora_stream.h"

using namespace varur;

namespace {

// Otherwise every changed page would just be passed over.
void MendChecksums(std::span<std::uint8_t> rest) {
  constexpr std::size_t kFixedHeader = 27;
  while (rest.size() >= kFixedHeader && std::memcmp(rest.data(), "OggS", 4) == 0) {
    const std::size_t header = kFixedHeader + rest[kFixedHeader - 1];
    if (rest.size() < header) return;
    // The last fixed byte counts the segments, and their sizes follow it. With two segments of 255
    // and 10 bytes the header is 29 bytes, the body 265, and the next page starts at 294. The
    // size_t start value keeps the sum from wrapping in a byte.
    const std::size_t body = std::accumulate(rest.data() + kFixedHeader, rest.data() + header, std::size_t{0});
    if (rest.size() < header + body) return;
    ogg_page page{rest.data(), static_cast<long>(header), rest.data() + header, static_cast<long>(body)};
    ogg_page_checksum_set(&page);
    rest = rest.subspan(header + body);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // libFuzzer forbids changing its input, and MendChecksums writes into the pages. The file span
  // views this copy, so the stream sees the mended pages.
  std::vector<std::uint8_t> copy(data, data + size);
  const auto file = std::as_bytes(std::span(copy));
  if (const auto mp3 = ScanMp3(file); mp3 && mp3->data.data() + mp3->data.size() > file.data() + size) __builtin_trap();

  MendChecksums(copy);
  const auto stream = TheoraStream::Open(OpenMemoryStream(file));
  if (!stream) return 0;
  const auto& [picture, rate, frames, times] = stream->Info();
  if (rate.LengthOf(frames, kPlatformTicks) < 0) __builtin_trap();

  constexpr int kQuickToDecode = 256;
  if (picture.right > kQuickToDecode || picture.bottom > kQuickToDecode) return 0;
  YuvPlanes planes;
  // The middle, the last and the first frame: with 10 frames 5, 9 and 0, so the last step goes
  // backwards.
  for (const int frame : {frames / 2, frames - 1, 0}) {
    const auto decoded = stream->Decode(stream->Index().PacketOf(frame));
    // The coded frame can be far larger than the picture checked above, so it has a limit of its
    // own, 1,048,576 pixels.
    if (!decoded || decoded->y.size.width * decoded->y.size.height > 1 << 20 || !CopyPicture(*decoded, planes)) break;
    if (!planes.luma.Bounds().Contains(picture)) __builtin_trap();
    if (auto image = AllocBaseImage(planes.luma.Extent(), kFormatXRGB32)) ConvertToXrgb(planes, *image);
  }
  return 0;
}
