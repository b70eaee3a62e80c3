// The first byte chooses a reader. The rest is given to it as a file's body, past the byte sum that would otherwise
// stop nearly every input; a saved world that loads is then played for a few frames.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/data/data_file.h"
#include "runtime/data/save_buffer.h"
#include "runtime/support/random.h"
#include "runtime/world/world.h"

namespace kest {
namespace {

using Bytes = std::span<const std::byte>;

struct IdleHost final : WorldHost {
  void RunFrame(InterpreterFrame& frame) override { frame.Reset(); }
  void ResetCommandCounter() override {}
  int GetSystemVariable(int n) override { return n; }
  void SetSystemVariable(int, int) override {}
  std::string GetSystemString(int) override { return {}; }
  void SetSystemString(int, std::string) override {}
  MovementSettings GetMovementSettings() override { return {}; }
  void ShowDistantView(const std::string&) override {}
  void PlayMapSound(SoundChannel, const MapSound&) override {}
};

// Whatever a reader accepts, the writer must be able to write again.
template <typename Record>
std::expected<Record, FileFault> Read(Bytes body) {
  auto record = ReadRecord<Record>(FieldBuffer::Read({body.begin(), body.end()}, kSaveFormat));
  if (record && EncodeDataFile(FileKind::kSave, *record).empty()) std::abort();
  return record;
}

void Play(World world) {
  SetEngineRandomState(1);
  GameData data;
  IdleHost host;
  const WorldContext context{world, data, host};
  for (int frame = 0; frame < 12; ++frame) {
    UpdateEvents(context);
    world.player.UpdateInput(context, {Direction::kDownRight, Direction::kRight, frame == 9});
    host.RunFrame(world.mainFrame);
    RunParallelCommonEvents(context);
    world.player.UpdateMotion(context);
    for (const Game_Event& event : world.map.events) event.GetScreenY(world.map);
  }
}

void ReadDatabase(Bytes body) {
  Databases all;
  auto buffer = FieldBuffer::Read({body.begin(), body.end()}, kSaveFormat);
  buffer(all.system);
  if (buffer.Failed()) return;
  for (int type = 0; type < all.system.GetTypeCount(); ++type) all.GetRowName(DatabaseKind::kSystem, type, 0);
}

// Only a crash, a hang or a record that cannot be written again is a finding; what the readers refuse is not.
void Fuzz(int reader, Bytes body) {
  switch (reader) {
    case 0: static_cast<void>(OpenSaveFile(body, "")); break;
    case 1: static_cast<void>(Read<BasicData>(body)); break;
    case 2: ReadDatabase(body); break;
    case 3: static_cast<void>(Read<CommonEventList>(body)); break;
    case 4: static_cast<void>(Read<std::vector<TileSetData>>(body)); break;
    case 5: static_cast<void>(Read<MapData>(body)); break;
    default:
      if (auto world = Read<World>(body)) Play(std::move(*world));
  }
}

}  // namespace
}  // namespace kest

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0) kest::Fuzz(data[0] % 8, std::as_bytes(std::span(data + 1, size - 1)));
  return 0;
}
