// Everything that a save holds, and its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "runtime/interpreter/game.h"

namespace kest {

struct SaveSnapshot {
  explicit SaveSnapshot(const Game& game);

  World world;
  Database changeable;
  ScreenState screen;
  PictureList pictures;
  std::uint32_t randomState;
  InputReplayLog replayLog;
};

void Visit(SaveBuffer& buffer, SaveSnapshot& snapshot, const Database& system);

// Nothing when some part is too large for its field.
std::optional<std::vector<std::byte>> EncodeSave(SaveSnapshot snapshot, const GameData& data);

// Touches nothing of `game`, which only gives the values that a save lacks. The map has no tiles yet.
std::expected<SaveSnapshot, SaveRefusal> DecodeSave(std::span<const std::byte> file, const Game& game);

}  // namespace kest
