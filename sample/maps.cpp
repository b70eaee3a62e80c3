/*
 * Turns two maps drawn in characters into tiles and events, and adds a title map that has no
 * drawing. kLegend gives the tiles for a character, kProps the thing that stands there.
 * AddLandscape then goes over the plain map once more: Joined shapes auto-tiles by their
 * neighbours, Varied changes flowers and bare turf, and props and lamplight become events. AddMaps
 * sets the tile flags first, so the tile sets have to be in the game by then.
 */
#include "sample/maps.h"

#include <algorithm>

#include "sample/art/art.h"
#include "sample/sample_game.h"

namespace sample {
namespace {

using namespace kest;

// clang-format off
const Drawing kCapePlan = {
    "                          ",
    "                          ",
    "                          ",
    "                          ",
    "                          ",
    ",,,,,,.          ......   ",
    "T,xxxxx..      .o*.xxx.o. ",
    ",,xxHxx.P######..*.x.x*.,,",
    ",o*.=.*...*...i.....=..,,T",
    "======================.*,,",
    "o.....i..==...*..\"\"\"O...,,",
    ",,.*.....==.~~~~..\"\"\"\"...,",
    "T,,..\"\"\".==.~l~~~.*.\"..P,,",
    ",,,,\"\"\"\".==..~~l~O...*,,,,",
    ",,T,,,\"..==*........,,,,,T",
};

const Drawing kWoodPlan = {
    ",F,,F,,F,,F,,~~~,F,,F,,F",
    "F,,F,,F,,F,,F~~~,,F,,F,,",
    ",,F,,F,,,,,F,~~~F,,,,,F,",
    "F,,,,,,,,F,,,~~~,,,Y,,,,",
    ",,Y,,xxx,,,m~~l~,m,,,,,F",
    "F,,.mx.xm.,,~~~~..,\"\"\",,",
    ",,..i===i.,,~~~..O.\"\"\"\",",
    "F,.m.===...O~~~m....\"\".o",
    ",,,.,.=..m..~~~.i......o",
    "F,,,,O=====bBBBb========",
    ",,m,,.o..\"\".~~~...m....o",
    "F,,,\"\"..\"\"\"~~~~~~..,,,,o",
    ",,,\"\"\"\"..\"~~l~~~~~.m,,,,",
    ",Y,,\"\",,m.~~~~~l~~,,,,Y,",
    ",,,,,,,,,,,~~~~~~O,,,,,,",
    "F,,F,,,,,,,,~~~,,,,,F,,F",
    ",,F,,F,,F,,,~~~,,F,,,F,,",
};
// clang-format on

enum AutoTile {
  // The steps of kAutoTileUnit leave room for the four digits that Joined adds.
  kTurf = 2 * kAutoTileUnit,
  kUndergrowth = 3 * kAutoTileUnit,
  kPath = 4 * kAutoTileUnit,
  kWater = 5 * kAutoTileUnit
};

// Tiles are listed from the lowest layer up. Under a building lies kBlank, which has no drawing
// but is solid, and as it fills layer 1, no tufts grow there.
const test::Legend kLegend = {
    {' ', {art::kBlank}},
    {'.', {kTurf}},
    {',', {kTurf, kUndergrowth}},
    {'=', {kTurf, kPath}},
    {'~', {kTurf, kWater}},
    {'l', {kTurf, kWater, art::kLilies}},
    {'B', {kTurf, kWater, art::kPlanks}},
    {'b', {kTurf, kPath, art::kPlanks}},
    {'*', {kTurf, art::kFlowers}},
    {'m', {kTurf, art::kMushrooms}},
    {'"', {kTurf, art::kTallGrass}},
    {'o', {kTurf, art::kShrub}},
    {'O', {kTurf, art::kBoulder}},
    {'#', {kTurf, art::kFence}},
    {'x', {kTurf, art::kBlank}},  // Under a building.
    {'H', {kTurf}},
    {'i', {kTurf}},
    {'P', {kTurf}},
    {'T', {kTurf, kUndergrowth}},
    {'F', {kTurf, kUndergrowth}},
    {'Y', {kTurf, kUndergrowth}},
};

// A character listed here needs an entry in kLegend too, for the ground under the thing.
const std::map<char, std::string> kProps = {{'H', "cottage"}, {'i', "lamp"}, {'P', "cherry"},
                                            {'T', "oak"},     {'F', "fir"},  {'Y', "yew"}};

void SetTileFlags(TileSetData& tileSet) {
  tileSet.flags.resize(FlagIndexOf(art::kChipCount));
  // The list names its type because kWater and the chips do not share one.
  for (const int tile : std::initializer_list<int>{kWater, art::kShrub, art::kBoulder, art::kFence, art::kBlank})
    tileSet.flags[FlagIndexOf(tile)] = kTileSolid;
  // Planks lie over solid water where a plan has 'B', hence a flag of their own.
  tileSet.flags[FlagIndexOf(art::kPlanks)] = kTileBridge;
  tileSet.flags[FlagIndexOf(art::kTallGrass)] = kTileBush;
}

// Gives each quarter of an auto-tile the block that fits its neighbours. Beyond the map, the edge goes on.
int Joined(const TileLayers& plain, int layer, Point at) {
  const int tile = plain.At(layer, at.x, at.y);
  // Clamping makes a tile at the border its own neighbour on that side, so it counts as continuing
  // there.
  const auto continues = [&](int right, int down) {
    return tile == plain.At(layer, std::clamp(at.x + right, 0, plain.Width() - 1),
                            std::clamp(at.y + down, 0, plain.Height() - 1));
  };
  int digits = 0;
  for (const auto [x, y] : {Point{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
    using enum art::Block;
    // The diagonal matters just when both straight neighbours continue. If the left neighbour
    // alone differs, the quarters become side edge, inside, side edge, inside, in the order upper
    // left, upper right, lower left, lower right.
    const art::Block block = !continues(x, 0)   ? (continues(0, y) ? kSideEdge : kOuterCorner)
                             : !continues(0, y) ? kTopOrBottomEdge
                             : continues(x, y)  ? kInside
                                                : kInnerCorner;
    digits = digits * 10 + static_cast<int>(block);
  }
  return tile + digits;
}

// Varies the flowers, and strews tufts over bare turf.
int Varied(int tile, Point at) {
  const auto pick = [&](int count) { return static_cast<int>(Hash(at.x, at.y) * count); };
  constexpr int kTuftKinds = art::kFlowers - art::kTufts;
  if (tile == art::kFlowers) return tile + pick(art::kMushrooms - art::kFlowers);
  // Both calls of pick give the same number for a place, so test and choice agree. With four kinds
  // of tuft it would run from 0 to 7: 0 to 3 choose a tuft and the rest leave the turf bare, about
  // half of it.
  return tile == kEmptyTile && pick(2 * kTuftKinds) < kTuftKinds ? art::kTufts + pick(2 * kTuftKinds) : tile;
}

MapData& AddLandscape(test::GameBuilder& game, const Drawing& plan) {
  MapData& map = game.AddMap(plan, kLegend);
  // Joined compares tiles in this untouched copy. In map.layers, neighbours done earlier may
  // already carry digits and would no longer match.
  const TileLayers plain = map.layers;
  for (int y = 0; y < plain.Height(); ++y) {
    for (int x = 0; x < plain.Width(); ++x) {
      for (const int layer : {0, 1})
        if (plain.At(layer, x, y) > kEmptyTile) map.layers.At(layer, x, y) = Joined(plain, layer, {x, y});
      // Asks the copy as well, since joined turf may no longer equal kTurf.
      if (plain.At(0, x, y) == kTurf) map.layers.At(1, x, y) = Varied(map.layers.At(1, x, y), {x, y});

      const char mark = plan[y][x];
      if (kProps.contains(mark)) test::AddEvent(map, {x, y}, {Prop(kProps.at(mark))});
      if (mark == 'i') test::AddEvent(map, {x, y}, {Light("lamplight")});
    }
  }
  return map;
}

void AddFireflies(MapData& map) {
  constexpr int kCount = 14;
  const EventPage firefly = {.graphic = "Characters/firefly.png",
                             .blend = BlendKind::kAdd,
                             .shadow = kNoShadow,
                             .route = {.type = MoveType::kRandom,
                                       .speed = 0,
                                       .frequency = kFastestLevel,
                                       .animationSpeed = 1,
                                       .options = kAnimatesWalking | kPassesThrough | kAboveCharacters | kNoHalfBody}};
  // Spreads them by a fixed rule: number 3 goes to 3 + 21 % 19 = 5 across and 4 + 12 % 11 = 5
  // down. Columns run from 3 to 21 without a repeat, as 7 and 19 share no factor.
  for (int i = 0; i < kCount; ++i) test::AddEvent(map, {3 + i * 7 % 19, 4 + i * 4 % 11}, {firefly});
}

}  // namespace

EventPage Prop(const std::string& name) { return {.graphic = "Scenery/" + name + ".single.png", .shadow = kNoShadow}; }

EventPage Light(const std::string& name) {
  EventPage page = Prop(name);
  page.blend = BlendKind::kAdd;
  page.route.options = kPassesThrough | kAboveCharacters;
  return page;
}

void AddMaps(test::GameBuilder& game) {
  std::ranges::for_each(game.tileSets, SetTileFlags);
  const MapSound evening = {"Music/evening.ogg"}, surf = {"Sounds/surf.ogg"};

  game.AddMap({20, 15}).header = {
      .name = "Title", .distantView = "Backdrops/title.png", .music = evening, .backgroundSound = surf};
  game.StartAt(kTitleMap, {0, 0});

  AddLandscape(game, kCapePlan).header = {.name = "Cape", .music = evening, .backgroundSound = surf};

  MapData& wood = AddLandscape(game, kWoodPlan);
  wood.header = {.name = "Wood", .tileSet = 1, .music = MapSound{"Music/mist.ogg"}, .backgroundSound = MapSound{}};
  AddFireflies(wood);
}

}  // namespace sample
