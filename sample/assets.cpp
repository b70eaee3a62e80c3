/*
 * Draws the pictures, renders the sounds and stores both, encoded, in the game's otherFiles. What
 * is picked by number also gets a row in a table of the system database. AddImage and AddSound
 * hand back the file's name, so one expression can store a file and fill its row. Rows for
 * backdrops, rules and effects have to stand in the order of the enums in assets.h. AddAssets runs
 * the steps and has to come before AddMaps, which sets flags on the tile sets made here.
 */
#include "sample/assets.h"

#include "sample/art/art.h"
#include "sample/art/palette.h"
#include "sample/sound/score.h"
#include "support/sound_files/sound_files.h"

namespace sample {
namespace {

using test::GameBuilder;
namespace system_type = kest::system_type;

// Both return the file's name.
std::string AddImage(GameBuilder& game, const std::string& file, const Canvas& image) {
  // The art is drawn in small pixels and enlarged here by one factor, so sizes in the drawing code
  // are sizes before that.
  game.otherFiles[file] = image.Enlarged(art::kEnlargement).EncodePng();
  return file;
}

std::string AddSound(GameBuilder& game, const std::string& file, const Track& track) {
  // The ending of the name chooses the format: .ogg gives Vorbis, another ending a wave file.
  game.otherFiles[file] = file.ends_with(".ogg") ? test::EncodeVorbis(track.Samples(), Track::kRate)
                                                 : test::MakeWaveFile(track.Samples(), Track::kRate);
  return file;
}

// The images stand in the order of the auto-tiles' numbers.
kest::TileSetData PaintTileSet(GameBuilder& game, const std::string& name, Ramp grass, Ramp leaves, Ramp earth) {
  const std::string folder = "Tiles/" + name + "/";
  // The numbers in maps.cpp rest on this order: turf, at index 1, is 2 * kAutoTileUnit, and water,
  // at index 4, is 5 * kAutoTileUnit.
  return {.name = name,
          .images = {AddImage(game, folder + "chips.png", art::Chips(grass, leaves)),
                     AddImage(game, folder + "turf.png", art::Turf(grass)),
                     AddImage(game, folder + "undergrowth.png", art::Undergrowth(grass)),
                     AddImage(game, folder + "path.png", art::Path(earth)),
                     AddImage(game, folder + "water.png", art::Water(earth))}};
}

void AddScenery(GameBuilder& game) {
  const auto add = [&](const std::string& name, const Canvas& image) {
    // Prop builds the same path from a name, so renaming a picture here means changing its users
    // in maps.cpp or menus.cpp.
    AddImage(game, "Scenery/" + name + ".single.png", image);
  };
  add("oak", art::BroadTree(kLeaves, 1));
  add("cherry", art::BroadTree(kBlossom, 2));
  add("yew", art::BroadTree(kNeedles, 3));
  add("fir", art::Fir(1));
  add("cottage", art::Cottage(kRed));
  add("lighthouse", art::Lighthouse(false));
  add("lighthouse_lit", art::Lighthouse(true));
  add("beam", art::Beam());
  add("lamp", art::StreetLamp());
  add("lamplight", art::Glow({54, 54}, WithAlpha(kFlame[1], 170)));
  add("shrine", art::Shrine());
  add("signpost", art::Signpost());
}

void AddCharacters(GameBuilder& game) {
  using enum art::Person;
  for (const auto& [name, person] : {std::pair{"wren", kHeroine}, {"keeper", kKeeper}, {"traveller", kTraveller}}) {
    AddImage(game, "Characters/" + std::string(name) + ".png", art::PersonSheet(person));
    AddImage(game, "Portraits/" + std::string(name) + ".png", art::Portrait(person));
  }
  AddImage(game, "Characters/fox.png", art::FoxSheet());
  AddImage(game, "Characters/flame.png", art::FlameSheet());
  AddImage(game, "Characters/firefly.png", art::FireflySheet());
  // Assigning the rows drops what the table held before, whereas AddRow adds to it.
  game.system[system_type::kShadows].rows = {{"Round", {AddImage(game, "Characters/shadow.png", art::ShadowSheet())}}};
}

void AddBackdrops(GameBuilder& game) {
  AddImage(game, "Backdrops/title.png", art::Sunset(art::kScreen, 160));
  AddImage(game, "Backdrops/headland.png", art::Headland());
  // Wider than the screen by as much as the parallax moves it.
  const Canvas sunset = art::Sunset({art::kScreen.width + 32, art::kScreen.height}, 56);
  // Sunset has to be row 0 and Mist row 1, as BackdropRow numbers them.
  game.system[system_type::kDistantViews].rows = {
      {"Sunset", {AddImage(game, "Backdrops/sunset.png", sunset), 0, 0, 4}},
      {"Mist", {AddImage(game, "Backdrops/mist.png", art::Mist()), 2, 0, 1}}};
  game.system[system_type::kRuleImages].AddRow({AddImage(game, "Backdrops/dissolve.png", art::DissolveRule())});
}

void AddWindows(GameBuilder& game) {
  game.system[system_type::kWindowImages].rows = {
      {"Wait cursor", {AddImage(game, "Windows/wait.png", art::WaitCursor()), art::kWaitCursorFrames}},
      {"Choice skin", {AddImage(game, "Windows/skin.png", art::WindowSkin()), 1}},
      {"Choice cursor", {AddImage(game, "Windows/cursor.png", art::ChoiceCursor()), 1}}};
  AddImage(game, "BasicData/icon001.png", art::EmberIcon());

  // \c[0] is plain text, \c[1] a name, \c[2] a thing to remember and \c[3] an aside. Readings are always in colour 13.
  std::vector<Color> palette = {kCream, kFlame[3], kBlossom[3], kBlue[4]};
  // Fills entries 4 to 13 with one colour, so that 13, the one for readings, exists.
  palette.resize(14, kPlaster[2]);
  test::Table& colors = game.system[system_type::kTextColors];
  colors.rows.clear();
  // Takes red, green and blue out of the number and drops the alpha: kCream becomes 255, 243 and
  // 214.
  for (const Color color : palette) colors.AddRow({int(color >> 16 & 0xFF), int(color >> 8 & 0xFF), int(color & 0xFF)});
}

void AddSounds(GameBuilder& game) {
  AddSound(game, "Music/evening.ogg", score::EveningWaltz());
  AddSound(game, "Music/mist.ogg", score::MistAir());
  AddSound(game, "Sounds/surf.ogg", score::Surf());

  const auto addEffect = [&](const std::string& name, const Track& track) {
    // Rows are appended, so the calls below have to keep the order of EffectRow.
    game.system[system_type::kSoundEffects].AddRow({AddSound(game, "Sounds/" + name + ".wav", track), 100, 100, 0});
  };
  addEffect("tick", score::Tick());
  addEffect("confirm", score::Confirm());
  addEffect("dismiss", score::Dismiss());
  addEffect("kindle", score::Kindle());
}

}  // namespace

void AddAssets(GameBuilder& game) {
  // Cape is tile set 0 and Wood is 1, the number that the header of the Wood map gives.
  game.tileSets = {PaintTileSet(game, "Cape", kGrass, kLeaves, kSand),
                   PaintTileSet(game, "Wood", kMoss, kNeedles, kLoam)};
  AddScenery(game);
  AddCharacters(game);
  AddBackdrops(game);
  AddWindows(game);
  AddSounds(game);
}

}  // namespace sample
