/*
 * Turns a variable id into its kind, group and index. DecodeVariableId() takes small numbers as
 * literals, then searches the table of fixed ranges, and last tries the ids for "this event" and
 * the party, which need the scope or a different count. It is arithmetic only: whether the
 * variable exists is left for the caller to check.
 */
#include "runtime/world/variable_id.h"

#include "runtime/data/common_event.h"
#include "runtime/data/map_data.h"
#include "runtime/world/character.h"
#include "runtime/world/player.h"
#include "runtime/world/variable_store.h"

namespace kest {
namespace {

using namespace variable_id;
using Kind = VariableAddress::Kind;

// Must equal both the number of CharacterField entries and the 10 by which EventField() and
// PartyField() space their owners.
constexpr int kFieldCount = 10;
constexpr CharacterField kFirstField = CharacterField::kTileX;

// `groups` runs of `groupSize` ids each, from `first` on.
struct Range {
  VariableId first;
  int groups;
  int groupSize;
  Kind kind;
  DatabaseKind database = DatabaseKind::kSystem;
};

constexpr Range Cells(DatabaseKind database) {
  return {Cell(database, 0, 0, 0), 100, 1'000'000, Kind::kCell, database};
}

// The ranges whose meaning needs no scope, the most used first.
constexpr Range kRanges[] = {
    {Number(0), VariableStore::kNumberSets, 100'000, Kind::kNumber},
    {MapSelf(0, 0), kMaxMapEvents, kMapSelfCount, Kind::kMapSelf},
    {CommonSelf(0, 0), kMaxCommonEvents, kCommonSelfCount, Kind::kCommonSelf},
    {String(0), 1, 100'000, Kind::kString},
    {Random(0), 1, 1'000'000, Kind::kRandom},
    {EventField(0, kFirstField), kMaxMapEvents, kFieldCount, Kind::kCharacter},
    {SystemNumber(0), 1, 100'000, Kind::kSystemNumber},
    {SystemString(0), 1, 100'000, Kind::kSystemString},
    Cells(DatabaseKind::kUser),
    Cells(DatabaseKind::kChangeable),
    Cells(DatabaseKind::kSystem),
    {1'500'000, 1, 100'000, Kind::kRetired},
};

constexpr bool Within(VariableId id, VariableId first, int count) { return id >= first && id - first < count; }

VariableAddress Owned(Kind kind, int owner, int index) { return {owner < 0 ? Kind::kNoOwner : kind, owner, index}; }

}  // namespace

VariableAddress DecodeVariableId(VariableId id, const VariableScope& scope) {
  if (id < kFirst) return {Kind::kLiteral, 0, id};
  for (const Range& range : kRanges) {
    if (!Within(id, range.first, range.groups * range.groupSize)) continue;
    // For 2'300'007 the offset is 300'007, which gives set 3 and index 7.
    const int offset = id - range.first;
    return {range.kind, offset / range.groupSize, offset % range.groupSize, range.database};
  }
  if (Within(id, OwnMapSelf(0), kMapSelfCount)) return Owned(Kind::kMapSelf, scope.mapEventId, id - OwnMapSelf(0));
  // The remainder can be taken of the whole id because the range starts at a multiple of 100:
  // 1'600'203 gives index 3.
  if (Within(id, OwnCommonSelf(0), 100'000))
    return Owned(Kind::kCommonSelf, scope.commonEventId, id % kCommonSelfCount);
  if (Within(id, OwnField(kFirstField), kFieldCount))
    return Owned(Kind::kCharacter, scope.mapEventId, id % kFieldCount);
  if (Within(id, PartyField(0, kFirstField), (Game_Player::kFollowerCount + 1) * kFieldCount)) {
    // Party ids count down from kPlayerId: 5'500'023 is member 2, so the id is kPlayerId - 2, and
    // field 3.
    return {Kind::kCharacter, kPlayerId - (id - PartyField(0, kFirstField)) / kFieldCount, id % kFieldCount};
  }
  return {Kind::kInvalid};
}

}  // namespace kest
