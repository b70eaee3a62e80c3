// A picture list over a running library and a small game with a few images.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "media/graphics/draw_target.h"
#include "media/graphics/graph.h"
#include "runtime/presentation/pictures/picture_list.h"
#include "support/map_stage/map_stage.h"

namespace kest {

inline constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kGrey = 0x646464;

// Packs without clamping, so a part outside 0 to 255 would spill into its neighbours. The tests
// also use it for colours in percent, where 100 is neutral: ColorWord(80, 120, 100) is 0x507864.
constexpr int ColorWord(int red, int green, int blue) { return red << 16 | green << 8 | blue; }

// Joins a MapStage, which brings the game, map and screen, to a PictureList, and gives tests short
// calls that act on one picture by number. Commands go in through Show, Move, Erase and Effect,
// time passes only through Step, and results come out through Get, At or Render.
class PictureFixture : public testing::Test, protected test::MapStage {
 protected:
  using Kind = PictureShow::Kind;
  using Code = PictureEffectCode;
  using Property = PictureProperty;

  static constexpr varur::Size kScreen{320, 240};

  // "quarters.png" is 16 x 16: red and green above blue and white. "grey.png" is 100 x 50. The map is 320 x 320 pixels
  // and loops sideways.
  PictureFixture() : MapStage(SmallGame(), {.screenWidth = kScreen.width, .screenHeight = kScreen.height}) {
    test::WritePng("Data/quarters.png", test::MakeQuarters(kRed, kGreen, kBlue, kWhite));
    test::WritePng("Data/grey.png", test::MakeImage({100, 50}, [](int, int) { return kGrey; }));
    fonts.ChooseDefaultFonts(play.data.basic, screen);
  }

  static test::GameBuilder SmallGame() {
    test::GameBuilder game;
    // Ten tiles each way at 32 pixels a tile.
    game.AddMap({10, 10}).header.loopsX = true;
    game.StartAt(0, {0, 0});
    return game;
  }

  // Changes a copy of the whole profile and sets it back, so fields that the callback leaves alone
  // keep their values. The change stays in force after the call.
  static void ChangeProfile(const std::function<void(GameProfile&)>& change) {
    GameProfile profile = CurrentGameProfile();
    change(profile);
    SetGameProfile(profile);
  }

  static PictureShow Image(std::string name, Point at = {}) {
    return {.name = std::move(name), .position = at, .look = {.opacity = 255}};
  }
  // A figure carries its width and height in divisions, where an image has its columns and rows.
  // Negative sizes are allowed.
  static PictureShow Shape(std::string name, Point at, varur::Size size) {
    return {
        .kind = Kind::kFigure, .name = std::move(name), .divisions = size, .position = at, .look = {.opacity = 255}};
  }
  static PictureShow Text(std::string text, Point at) {
    return {.kind = Kind::kText, .name = std::move(text), .position = at, .look = {.opacity = 255}};
  }

  void Show(int number, const PictureShow& show, int delay = 0) {
    // The list takes a range of numbers; first and last are the same here, so one picture is
    // meant.
    pictures.Show(context, {number, number}, show, delay);
  }
  void Move(int number, const PictureMove& move, int delay = 0) {
    pictures.Move(context, {number, number}, move, delay);
  }
  void Erase(int number, int frames = 0, int delay = 0) { pictures.Erase(context, {number, number}, {frames}, delay); }
  void Effect(int number, const PictureEffect& effect) { pictures.ApplyEffect(context, {number, number}, effect); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      pictures.UpdateAll(context);
      screen.UpdateTone();
    }
  }

  Picture& At(int number) {
    Picture* const picture = pictures.Find(number);
    // Throwing names the absent picture and fails the test, where a null reference would crash it.
    // Get, Position and Hits go through here as well.
    if (!picture) throw std::out_of_range("no picture " + std::to_string(number));
    return *picture;
  }
  int Get(int number, Property property, Point mouse = {}) {
    return GetPictureProperty(context, At(number), property, mouse);
  }
  Point Position(int number) { return {Get(number, Property::kX), Get(number, Property::kY)}; }
  bool Hits(int number, Point mouse) { return Get(number, Property::kUnderMouse, mouse) == 1; }

  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (const Picture& picture : pictures.ByNumber()) numbers.push_back(picture.number);
    return numbers;
  }

  test::Picture Render() {
    varur::ClearDrawTarget();
    // Four bands, -2 to 1, are drawn in rising order, so a later one covers an earlier one. No
    // update runs, and the image shows the present frame.
    for (int band = -2; band <= 1; ++band) pictures.DrawBand(context, static_cast<PictureBand>(band));
    return test::ReadDrawTarget();
  }

  ScreenCaptures captures;
  FontHandleCache fonts;
  IconImages icons;
  PictureWatchSettings watch;
  PictureImageCache images;
  // Members are built in the order they are declared, so what the context is made from stands
  // above it. It sees later changes to map.scroll and play.data, which the tests rely on.
  PictureContext context{{play.data, screen, fonts, icons, graphics}, images, captures, masks, map, watch};
  PictureList pictures;
};

}  // namespace kest
