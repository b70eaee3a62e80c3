/*
 * Copies the parts of the game that a save keeps and turns them into bytes and back. One Visit
 * serves both directions, so its order of fields is the file's layout, and changing it changes
 * what older saves are read as.
 */
#include "runtime/interpreter/save_snapshot.h"

#include "media/base/bytes.h"
#include "runtime/presentation/text/code_conversions.h"
#include "runtime/support/random.h"

namespace kest {
namespace {

void VisitReplayLog(SaveBuffer& buffer, InputReplayLog& log) {
  varur::ByteWriter writer;
  log.WriteSave(writer);
  std::vector<std::byte> bytes = writer.Release();
  buffer(bytes);
  // Made after the buffer has been visited, because reading replaces the bytes taken from the old
  // log above.
  varur::ByteReader reader(bytes);
  if (buffer.Reading()) buffer.Require(log.ReadSave(reader));
}

}  // namespace

SaveSnapshot::SaveSnapshot(const Game& game)
    : world(game.world),
      changeable(game.data.databases.changeable),
      screen(game.screen),
      pictures(game.pictures),
      randomState(EngineRandomState()),
      replayLog(game.session.replay.Log()) {}

void Visit(SaveBuffer& buffer, SaveSnapshot& snapshot, const Database& system) {
  buffer(snapshot.world, snapshot.changeable);
  Visit(buffer, snapshot.screen, system);
  buffer(snapshot.pictures, snapshot.randomState);
  VisitReplayLog(buffer, snapshot.replayLog);
}

std::optional<std::vector<std::byte>> EncodeSave(SaveSnapshot snapshot, const GameData& data) {
  return EncodeSaveFile(data.basic.title, [&](SaveBuffer& buffer) { Visit(buffer, snapshot, data.databases.system); });
}

std::expected<SaveSnapshot, SaveRefusal> DecodeSave(std::span<const std::byte> file, const Game& game) {
  auto buffer = OpenSaveFile(file, game.data.basic.title, UpgradeOldTextCodes);
  if (!buffer) return std::unexpected(buffer.error());

  SaveSnapshot snapshot(game);
  snapshot.world = World(game.data.basic);
  Visit(*buffer, snapshot, game.data.databases.system);
  // Bytes left over, or a map id of kNone, mean a broken file even if each field could be read.
  buffer->Require(buffer->AtEnd() && snapshot.world.map.Id() != Game_Map::kNone);
  if (buffer->Failed()) return std::unexpected(SaveRefusal{SaveRefusal::Reason::kBroken});
  return snapshot;
}

}  // namespace kest
