// What a picture costs must not grow with how many there are.
#include "harness/compare.h"
#include "runtime/presentation/pictures/picture_list.h"
#include "support/map_stage/map_stage.h"

namespace kest {
namespace {

constexpr int kFramesShown = 4;

// One command per picture, in a scattered order, as events that each own a picture would give them.
void ShowUpdateAndDraw(benchmark::State& state, int count) {
  test::GameBuilder game;
  game.AddMap({20, 15});
  game.StartAt(0, {0, 0});
  test::MapStage stage(game, GameProfile{});
  test::WriteNumberedImage("sparks.png", {2, 2}, {16, 16});

  FontHandleCache fonts;
  const IconImages icons;
  PictureImageCache images;
  ScreenCaptures captures;
  const PictureWatchSettings watch;
  const PictureContext context{
      {stage.play.data, stage.screen, fonts, icons, stage.graphics}, images, captures, stage.masks, stage.map, watch};

  PictureShow show{.name = "sparks.png", .divisions = {2, 2}, .look = {.opacity = 200, .frames = kFramesShown}};
  PictureList pictures;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      const int number = i * 7919 % count;
      show.position = {number * 37 % 620, number * 101 % 460};
      pictures.Show(context, {number, number}, show);
    }
    for (int frame = 0; frame < kFramesShown; ++frame) {
      pictures.UpdateAll(context);
      pictures.DrawBand(context, PictureBand::kBehindWindows);
    }
    pictures.Clear();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

const bench::Comparison kPictures(
    "presentation/pictures", [](benchmark::State& state) { ShowUpdateAndDraw(state, 10'000); }, "1,000 pictures",
    [](benchmark::State& state) { ShowUpdateAndDraw(state, 1'000); });

}  // namespace
}  // namespace kest
