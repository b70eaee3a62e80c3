// Music, background sounds and sound effects.
#include <optional>
#include <utility>

#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"

namespace kest::commands {
namespace {

// The kind sits in the flags from bit kSoundKindShift upwards. It is checked against the last kind
// before the cast, so a value outside the enumeration yields nothing and no sound command is
// carried out.
std::optional<SoundKind> KindOf(const CommandCall& call) {
  const auto kind = call.InRange(call.Flags() >> kSoundKindShift, 0, std::to_underlying(SoundKind::kEffect));
  return kind ? std::optional(static_cast<SoundKind>(*kind)) : std::nullopt;
}

// Braced initializers run from left to right, so the arguments are taken as frames, position,
// group. Reordering the fields would mix them up. Both handlers call this first.
SoundStart TakeStart(CommandCall& call) {
  return {.frames = call.Frames(),
          .positionMs = std::max(call.Number(), 0),
          .group = static_cast<EffectGroup>(call.Clamped(-1, 1))};
}

}  // namespace

void PlaySoundRow(CommandCall& call) {
  const SoundStart start = TakeStart(call);
  // Row numbers below kStopSoundRow are raised to it.
  if (const auto kind = KindOf(call)) call.game.sound.PlayByIndex(*kind, std::max(call.Number(), kStopSoundRow), start);
}

void PlaySoundFile(CommandCall& call) {
  const SoundStart start = TakeStart(call);
  SoundRow items = {.file = call.Name(), .volume = call.Number(), .tempo = call.Number(), .loopPoint = call.Number()};
  if (const auto kind = KindOf(call)) call.game.sound.PlayByFileName(*kind, std::move(items), start);
}

}  // namespace kest::commands
