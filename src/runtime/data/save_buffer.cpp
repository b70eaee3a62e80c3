#include "runtime/data/save_buffer.h"

#include <cstdint>

#include "runtime/data/envelope.h"

namespace kest {
namespace {

constexpr std::uint8_t kSaveMark = 0x19;

struct SavePreamble {
  std::uint8_t mark = kSaveMark;
  std::string gameTitle{};
  std::uint16_t format = kSaveFormat;
};

void Visit(SaveBuffer& buffer, SavePreamble& preamble) {
  buffer(preamble.mark, preamble.gameTitle, preamble.format);
  buffer.Require(preamble.mark == kSaveMark);
}

}  // namespace

std::optional<std::vector<std::byte>> EncodeSaveFile(std::string_view gameTitle,
                                                     const std::function<void(SaveBuffer&)>& describe) {
  SavePreamble preamble{.gameTitle = std::string(gameTitle)};
  const auto body = WriteFields(kSaveFormat, [&](SaveBuffer& buffer) {
    Visit(buffer, preamble);
    describe(buffer);
  });
  if (!body || body->size() > kMaxDataFileSize - kEnvelopeHeaderSize) return std::nullopt;
  return SealEnvelope(FileKind::kSave, *body);
}

std::expected<SaveBuffer, SaveRefusal> OpenSaveFile(std::span<const std::byte> file, std::string_view gameTitle,
                                                    SaveBuffer::TextFilter upgradeCodes) {
  using enum SaveRefusal::Reason;
  auto buffer = OpenEnvelope(FileKind::kSave, file);
  if (!buffer) return std::unexpected(SaveRefusal{buffer.error() == FileFault::kNewer ? kNewerFormat : kBroken});

  SavePreamble preamble;
  Visit(*buffer, preamble);
  if (buffer->Failed()) return std::unexpected(SaveRefusal{kBroken});
  if (preamble.gameTitle != gameTitle) return std::unexpected(SaveRefusal{kAnotherGame, preamble.gameTitle});
  if (preamble.format > kSaveFormat) return std::unexpected(SaveRefusal{kNewerFormat});

  buffer->SetFormat(preamble.format);
  if (preamble.format < kFirstSaveFormatWithCurrentTextCodes) buffer->UpgradeCodesWith(upgradeCodes);
  return std::move(*buffer);
}

}  // namespace kest
