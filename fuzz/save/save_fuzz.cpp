// The input is the body of a save, sealed here with the byte sum that would otherwise stop nearly every change. One
// that loads is played and drawn for a few frames.
#include <cstdint>
#include <filesystem>
#include <span>

#include "runtime/data/envelope.h"
#include "runtime/interpreter/save_snapshot.h"
#include "support/event_stage/event_stage.h"

namespace kest {
namespace {

constexpr int kDecideKey = 0x2C, kRightKey = 0xCD;
constexpr int kCommandLimit = 200;

void Load(std::span<const std::byte> body) {
  static test::EventStage stage;
  const std::vector<std::byte> file = SealEnvelope(FileKind::kSave, body);
  if (!DecodeSave(file, stage.Game())) return;

  std::filesystem::remove_all("Save");
  test::WriteBytes(SaveSlotFileName(0), file);
  stage.run->interpreter.LowerCommandLimit(kCommandLimit);
  stage.Run(test::script::Load(0));
  stage.Step(2, {kRightKey});
  stage.Tap(kDecideKey);

  stage.errors.windows.clear();
  stage.errors.boxes.clear();
  stage.session.replay = {};
  ClearDebugLog();
  stage.Restart();
}

}  // namespace
}  // namespace kest

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kest::Load(std::as_bytes(std::span(data, size)));
  return 0;
}
