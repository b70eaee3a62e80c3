// Arithmetic, and the questions that a number answers.
#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/interpreter/arithmetic.h"
#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_chunks.h"
#include "runtime/support/text_encoding.h"

namespace kest::commands {
namespace {

// The screen position comes from the character and the map alone. Whatever is not one of the named
// queries ends up as the question about the tile graphic, so the caller has to check the range.
int Answer(Game& game, Game_Character& character, CharacterQuery query) {
  const Game_Map& map = game.world.map;
  if (query == CharacterQuery::kScreenX) return character.GetScreenX(map);
  if (query == CharacterQuery::kScreenY) return character.GetScreenY(map);

  CharacterSprite& sprite = game.scene.SpriteOf(map, character);
  // The answers below depend on the loaded chip, so it is loaded before the sprite is asked.
  sprite.LoadChip(game.MapContext(), character);
  if (query == CharacterQuery::kCell) return sprite.Cell();
  return query == CharacterQuery::kColumns ? sprite.Columns() : sprite.ShowsTileGraphic();
}

// Harmless, so it is said once, in test play, and not at all to an author who has left the marker file.
void WarnIfOutside(CommandCall& call, Point halfTiles) {
  const Game_Map& map = call.game.world.map;
  // Positions count half tiles from 0, so a map 20 tiles wide has 40 of them and the last is 2 *
  // 20 - 1 = 39.
  const Point limit = {2 * map.GetWidth() - 1, 2 * map.GetHeight() - 1};
  const bool inside = halfTiles.x >= 0 && halfTiles.y >= 0 && halfTiles.x <= limit.x && halfTiles.y <= limit.y;
  if (inside || !TestPlayMode() || CurrentGameProfile().testPlayMarker) return;
  // The exchange sets the flag and returns its old value: the first bad position gets through,
  // later ones stop here. It comes after the other tests, so a position that is not reported does
  // not use up the one warning.
  if (std::exchange(call.game.session.warnedOfOutsidePosition, true)) return;
  call.Report(GetMessageText(
                  "【変数操作+】ﾃｽﾄﾌﾟﾚｲ専用ｴﾗｰ：指定した「位置」は画面外です (動作は可、このｴﾗｰは1度だけ表示されます)"),
              FormatMessageText("指定した位置 X %d Y %d  （マップ限界 X %d  Y %d）", halfTiles.x, halfTiles.y, limit.x,
                                limit.y));
}

}  // namespace

void CalculateVariable(CommandCall& call) {
  const VariableId target = call.Literal();
  const int left = call.Number();
  const auto operation = call.Option(Operator::kRemainder);
  // An unknown operator leaves the target unchanged and the right operand untaken.
  if (operation) call.Store(target, Calculate(left, *operation, call.Number()));
}

void QueryMap(CommandCall& call) { call.Store(call.Literal(), call.game.world.map.Id()); }

void QueryCharacter(CommandCall& call) {
  const VariableId target = call.Literal();
  Game_Character* character = call.Character();
  const auto query = call.Option(CharacterQuery::kShowsTile);
  // Without a character, or with a query out of range, the target keeps its value.
  if (character && query) call.Store(target, Answer(call.game, *character, *query));
}

void QueryTile(CommandCall& call) {
  const VariableId target = call.Literal();
  const int layer = call.Number();
  const Point at = call.Position();
  const int word = call.Literal();
  // The word holds the query together with the kTileQueryPerQuarter flag. The flag is taken off
  // here so that the query can be compared, and is passed on separately at the end.
  const int query = word & ~kTileQueryPerQuarter;
  // This only warns; the query goes on with the position as given.
  WarnIfOutside(call, at);

  const Game_Map& map = call.game.world.map;
  const int flagIndex = map.GetTileAt(at.x, at.y, layer);
  switch (static_cast<TileQuery>(query)) {
    case TileQuery::kFlagIndex: return call.Store(target, flagIndex);
    case TileQuery::kTag: return call.Store(target, map.tileSet.Tag(flagIndex));
    case TileQuery::kPassable: return call.Store(target, map.IsPassable(at));
    default: break;
  }
  constexpr int kFirstPart = std::to_underlying(TileQuery::kFirstPart);
  // What the switch did not answer must be one of the tile parts. Other numbers end here with the
  // target unchanged.
  if (!call.InRange(query, kFirstPart, std::to_underlying(TileQuery::kLastPart))) return;
  const MapDrawContext context = call.game.MapContext();
  // The parts are numbered from kFirstPart, so that query becomes part 0, the next one part 1.
  const auto part = static_cast<TilePart>(query - kFirstPart);
  call.Store(target, call.game.scene.Tiles(context).GetTilePart(context, part, at, layer, word & kTileQueryPerQuarter));
}

void QueryPicture(CommandCall& call) {
  const VariableId target = call.Literal();
  Picture* picture = call.game.pictures.Find(call.Number());
  const auto property = static_cast<PictureProperty>(call.Literal());
  // A picture that does not exist still gives an answer: 0 to the question whether it is in use,
  // -1 to the others.
  if (!picture) return call.Store(target, property == PictureProperty::kInUse ? 0 : -1);
  call.Store(target, GetPictureProperty(call.game.ContextForPictures(), *picture, property,
                                        call.game.session.input.mouse.position));
}

// Control codes are converted to plain text before the width is counted.
void QueryTextWidth(CommandCall& call) { call.Store(call.Literal(), CountTextWidth(CompiledTextToPlain(call.Text()))); }

}  // namespace kest::commands
