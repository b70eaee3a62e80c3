// The frame of a save file. What follows it is described by the modules that own saved state.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/field_buffer.h"

namespace kest {

// Its format is the save's format number, and a failed reading pass means a damaged save.
using SaveBuffer = FieldBuffer;

inline constexpr int kSaveFormat = 140;
inline constexpr int kFirstSaveFormatWithCurrentTextCodes = 125;

// The whole file. `describe` runs twice, to measure and to write. Nothing is returned when the state does not fit.
std::optional<std::vector<std::byte>> EncodeSaveFile(std::string_view gameTitle,
                                                     const std::function<void(SaveBuffer&)>& describe);

struct SaveRefusal {
  enum class Reason { kBroken, kAnotherGame, kNewerFormat };

  Reason reason;
  std::string gameTitle{};  // The other game's.
};

// Checks the file and returns a reading pass that stands at the saved state. The coded texts of an old save go
// through `upgradeCodes`.
std::expected<SaveBuffer, SaveRefusal> OpenSaveFile(std::span<const std::byte> file, std::string_view gameTitle,
                                                    SaveBuffer::TextFilter upgradeCodes = nullptr);

}  // namespace kest
