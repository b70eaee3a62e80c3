// How a character moves by itself, or is told to move by a command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/data/field_buffer.h"

namespace kest {

enum class MoveCode : std::uint8_t {
  kStep,  // a: direction
  kStepRandom,
  kStepTowardPlayer,
  kStepAwayFromPlayer,
  kStepForward,
  kJump,  // a, b: tiles to the right and down
  kFace,  // a: direction
  kFacePlayer,
  kWait,         // a: frames
  kSetSpeed,     // a: level
  kSetOption,    // a: CharacterOption bits; b: 1 on, 0 off
  kSetOpacity,   // a: 0 to 255
  kSetGraphic,   // text: file
  kSetVariable,  // a: variable id; b: value
  kCount,
};

// The values may be variable ids.
struct MoveCommand {
  MoveCode code = MoveCode::kWait;
  int a = 0;
  int b = 0;
  std::string text{};
};

enum class MoveType : std::uint8_t { kStill, kRoute, kRandom, kTowardPlayer };

enum CharacterOption : std::uint8_t {
  kAnimatesWalking = 1 << 0,
  kAnimatesStanding = 1 << 1,
  kFixedDirection = 1 << 2,
  kPassesThrough = 1 << 3,
  kAboveCharacters = 1 << 4,
  kBelowCharacters = 1 << 5,
  kNoHalfBody = 1 << 6,  // Does not sink into bushes.
};

enum RouteFlag : std::uint8_t {
  kRouteRepeats = 1 << 0,
  kRouteSkipsBlockedSteps = 1 << 1,
  kRouteIsAwaited = 1 << 2,  // The command that gives the route waits for its end.
};

// Speeds and frequencies are levels from 0, the slowest, up to this.
inline constexpr int kFastestLevel = 6;
inline constexpr int kNormalLevel = 3;

// A route that a command gives uses only `flags` and `commands`; the rest belongs to an event page.
struct MoveRoute {
  MoveType type = MoveType::kStill;
  std::uint8_t speed = kNormalLevel;
  std::uint8_t frequency = kNormalLevel;
  std::uint8_t animationSpeed = kNormalLevel;
  std::uint8_t options = kAnimatesWalking;  // CharacterOption bits.
  std::uint8_t flags = 0;                   // RouteFlag bits.
  std::vector<MoveCommand> commands{};
};

void Visit(FieldBuffer& buffer, MoveRoute& route);

}  // namespace kest
