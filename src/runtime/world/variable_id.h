// The one number by which a command names any value that it reads or writes (docs/formats.md lists the ranges).
#pragma once

#include "runtime/data/database.h"

namespace kest {

using VariableId = int;

// Whose self variables "this event" means. A part that does not apply is -1.
struct VariableScope {
  int mapId = -1;
  int mapEventId = -1;
  int commonEventId = -1;
};

enum class CharacterField {
  kTileX,
  kTileY,
  kHalfTileX,
  kHalfTileY,
  kHeight,
  kShadow,
  kDirection,
  kPixelOffsetX,
  kPixelOffsetY,
  kGraphic,  // A text.
};

namespace variable_id {

inline constexpr VariableId kFirst = 1'000'000;  // Any smaller number stands for itself.
inline constexpr int kMapSelfCount = 10;
inline constexpr int kCommonSelfCount = 100;
inline constexpr int kFirstCommonSelfText = 5;
inline constexpr int kCommonSelfTextCount = 5;

constexpr bool IsCommonSelfText(int n) {
  return n >= kFirstCommonSelfText && n < kFirstCommonSelfText + kCommonSelfTextCount;
}

constexpr VariableId MapSelf(int eventId, int n) { return 1'000'000 + eventId * kMapSelfCount + n; }
constexpr VariableId OwnMapSelf(int n) { return 1'400'000 + n; }
constexpr VariableId OwnCommonSelf(int n) { return 1'600'000 + n; }
constexpr VariableId Number(int index, int set = 0) { return 2'000'000 + set * 100'000 + index; }
constexpr VariableId String(int index) { return 3'000'000 + index; }
constexpr VariableId Random(int highest) { return 4'000'000 + highest; }
constexpr VariableId EventField(int eventId, CharacterField field) {
  return 5'000'000 + eventId * 10 + static_cast<int>(field);
}
constexpr VariableId OwnField(CharacterField field) { return 5'400'000 + static_cast<int>(field); }
// Member 0 is the player, 1 to 5 are the followers.
constexpr VariableId PartyField(int member, CharacterField field) {
  return 5'500'000 + member * 10 + static_cast<int>(field);
}
constexpr VariableId SystemNumber(int n) { return 9'000'000 + n; }
constexpr VariableId SystemString(int n) { return 9'900'000 + n; }
constexpr VariableId CommonSelf(int commonEventId, int n) { return 15'000'000 + commonEventId * kCommonSelfCount + n; }
constexpr VariableId Cell(DatabaseKind database, int type, int row, int item) {
  const int base = database == DatabaseKind::kUser ? 1000 : database == DatabaseKind::kChangeable ? 1100 : 1300;
  return (base + type) * 1'000'000 + row * 100 + item;
}

}  // namespace variable_id

// A variable id taken apart.
struct VariableAddress {
  enum class Kind {
    kLiteral,     // index: the value
    kMapSelf,     // group: the event
    kCommonSelf,  // group: the common event
    kNumber,      // group: the set
    kString,
    kRandom,     // index: the highest value
    kCharacter,  // group: the character id; index: the CharacterField
    kSystemNumber,
    kSystemString,
    kCell,     // group: the type; index: row * 100 + item
    kRetired,  // The range that once held the self variables of common events.
    kNoOwner,  // "This event" in a scope that has none.
    kInvalid,
  };

  Kind kind;
  int group = 0;
  int index = 0;
  DatabaseKind database = DatabaseKind::kSystem;
};

VariableAddress DecodeVariableId(VariableId id, const VariableScope& scope);

}  // namespace kest
