#include "runtime/data/envelope.h"

#include <numeric>
#include <string_view>

#include "media/base/bytes.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

constexpr std::string_view kMagic = "KEST";
// It counts in the byte sum, since a file that lost it would still load, with every text garbled.
constexpr std::uint8_t kUtf8Mark = 1;

std::uint32_t ByteSum(std::span<const std::byte> bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0},
                         [](std::uint32_t sum, std::byte byte) { return sum + std::to_integer<std::uint32_t>(byte); });
}

}  // namespace

void ScrambleDataBuffer(std::span<std::byte> bytes, std::uint32_t seeds) {
  std::uint32_t state = seeds;
  for (std::byte& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte ^= static_cast<std::byte>(state);
  }
}

std::vector<std::byte> SealEnvelope(FileKind kind, std::span<const std::byte> body) {
  const std::uint32_t sum = ByteSum(body) + kUtf8Mark;
  // Taken from the contents, so that saving draws no random number and equal states give equal files.
  const std::uint32_t seeds = sum * 0x9E3779B1u | 1;

  varur::ByteWriter writer;
  writer.Append(kMagic);
  writer.Write<std::uint8_t>(std::to_underlying(kind));
  writer.Write<std::uint8_t>(kUtf8Mark);
  writer.Write<std::uint16_t>(kLayoutVersion);
  writer.Write<std::uint32_t>(static_cast<std::uint32_t>(body.size()));
  writer.Write<std::uint32_t>(sum);
  writer.Write<std::uint32_t>(seeds);
  writer.Append(body);

  std::vector<std::byte> file = writer.Release();
  ScrambleDataBuffer(std::span(file).subspan(kEnvelopeHeaderSize), seeds);
  return file;
}

std::expected<FieldBuffer, FileFault> OpenEnvelope(FileKind kind, std::span<const std::byte> file) {
  varur::ByteReader reader(file);
  const std::string_view magic = varur::AsText(reader.Take(kMagic.size()));
  const auto storedKind = static_cast<FileKind>(reader.Read<std::uint8_t>());
  const auto utf8Mark = reader.Read<std::uint8_t>();
  const int version = reader.Read<std::uint16_t>();
  const auto size = reader.Read<std::uint32_t>();
  const auto sum = reader.Read<std::uint32_t>();
  const auto seeds = reader.Read<std::uint32_t>();
  if (reader.Failed() || magic != kMagic || storedKind != kind) return std::unexpected(FileFault::kDamaged);
  if (version > kLayoutVersion) return std::unexpected(FileFault::kNewer);
  if (version == 0 || size != reader.Remaining()) return std::unexpected(FileFault::kDamaged);

  std::vector<std::byte> body(file.begin() + kEnvelopeHeaderSize, file.end());
  ScrambleDataBuffer(body, seeds);
  if (ByteSum(body) + utf8Mark != sum) return std::unexpected(FileFault::kDamaged);

  FieldBuffer buffer = FieldBuffer::Read(std::move(body), version);
  if (utf8Mark == 0) buffer.ConvertTextsWith([](std::string_view text) { return LocaleTextToUtf8Chunked(text); });
  return buffer;
}

}  // namespace kest
