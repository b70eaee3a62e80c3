// Moving characters, and changing the map.
#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"

namespace kest::commands {
namespace {

// Gives characters their routes, sends the player elsewhere, and changes tile sets, tiles and tile
// images. Handlers write to the map, the screen or a character and raise flags in the system
// state, such as a pending transfer or a changed tile set. GiveRoute may run over several frames,
// and the phase of its frame tells the first run from the repeats. Numbers are checked before
// anything is written, so one out of range leaves the map as it was.
constexpr int kRouteGiven = 1;
// Derived from the highest chip number that lies below the first auto tile.
constexpr int kHighestFlagIndex = FlagIndexOf(kAutoTileUnit - 1);
constexpr int kMostTileFrames = 1000;

}  // namespace

void GiveRoute(CommandCall& call) {
  Game_Character* character = call.Character();
  if (!character) return;
  // A command without a route still forces an empty one.
  const MoveRoute route = call.command.route.value_or(MoveRoute{});
  // On a repeat the phase is already kRouteGiven. Without this test each frame would start the
  // route afresh and the wait would not end.
  if (call.frame.phase != kRouteGiven) character->ForceRoute(route);
  // A route that repeats has no end to wait for.
  const bool awaited = (route.flags & kRouteIsAwaited) && !(route.flags & kRouteRepeats);
  if (awaited && character->IsFollowingForcedRoute()) call.Repeat(kRouteGiven);
}

void TransferPlayer(CommandCall& call) {
  SystemState& system = call.game.system;
  const int mapId = call.Number();
  const Point tile = call.Position();
  // A negative map id means the current map. Positions are kept in half tiles, so tile (5, 3)
  // becomes (10, 6).
  system.pendingTransferTarget = {mapId < 0 ? call.game.world.map.Id() : mapId, {2 * tile.x, 2 * tile.y}};
  system.transferPending = true;
  // Acts on the same call, and may set a wait, which the line below keeps if it is longer.
  if (call.Switch()) StartTransition(call);
  // The transfer is made after the events have run, and the next command belongs on the far side.
  call.frame.waitFrames = std::max(call.frame.waitFrames, 1);
}

void ChangeTileSet(CommandCall& call) {
  const std::vector<TileSetData>& tileSets = call.game.data.tileSets;
  // The range ends at the last index. With no tile sets it runs from 0 to -1, which no id meets.
  const auto id = call.InRange(call.Number(), 0, static_cast<int>(tileSets.size()) - 1);
  if (!id) return;
  call.game.world.map.tileSet = tileSets[*id];
  call.game.system.tileSetChanged = call.game.system.reloadSprites = true;
}

void ChangeTile(CommandCall& call) {
  const int layer = call.Number();
  const Point at = call.Position();
  const auto autoTile = call.InRange(call.Number(), 0, kTileImageSlots);
  const auto chip = call.InRange(call.Number(), 0, kAutoTileUnit - 1);
  Game_Map& map = call.game.world.map;
  // The layer is tested last, once the other numbers have been taken in their order.
  if (!autoTile || !chip || !call.InRange(layer, 0, TileLayers::kLayers - 1)) return;
  // Auto tile 0 leaves the chip number as it is; auto tile 2 with chip 5 gives 2 * kAutoTileUnit +
  // 5. A false result leads to the report, which names the last valid column and row, one less
  // than the size.
  if (map.SetTile(layer, at.x, at.y, *autoTile * kAutoTileUnit + *chip)) return;
  call.Report(FormatMessageText("指定した位置 X %d Y %d  （マップ限界 X %d  Y %d）", at.x, at.y, map.GetWidth() - 1,
                                map.GetHeight() - 1));
}

void SetTileImage(CommandCall& call) {
  const auto flagIndex = call.InRange(call.Number(), 0, kHighestFlagIndex);
  if (!flagIndex) return;
  std::vector<TileImage>& images = call.game.screen.tileImages;
  // Entry 0 stays free of flag images: flag index 0 goes to entry 1.
  const std::size_t index = *flagIndex + 1;
  // Grows the list just far enough: index 7 makes 8 entries, and any skipped ones are left at
  // their defaults.
  if (index >= images.size()) images.resize(index + 1);
  // The fields are taken in the order written. A span of at least 1 keeps each frame of the image
  // on for some time.
  images[index] = {.file = call.Name(),
                   .offset = call.Position(),
                   .frameCount = call.Clamped(1, kMostTileFrames),
                   .frameSpan = std::max(call.Frames(), 1)};
  call.game.system.tileSetChanged = true;
}

}  // namespace kest::commands
