// The cost of an event must not grow with the number of others that it might bump into.
#include <cmath>

#include "harness/compare.h"
#include "support/game_builder/test_world.h"

namespace {

// Wanderers that never pause, one to every nine tiles.
bench::Body UpdateCrowd(int count) {
  return [count](benchmark::State& state) {
    const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
    const kest::EventPage page = {.graphic = "walker.png",
                                  .conditions = {{{kest::variable_id::OwnMapSelf(0), kest::Comparison::kEqual, 0}}},
                                  .route = {.type = kest::MoveType::kRandom, .frequency = kest::kFastestLevel}};
    test::GameBuilder game;
    kest::MapData& map = game.AddMap({3 * columns, 3 * columns});
    for (int i = 0; i < count; ++i) test::AddEvent(map, {i % columns * 3 + 1, i / columns * 3 + 1}, {page});

    test::TestWorld play(game);
    for (auto _ : state) UpdateEvents(play.context);
    state.SetItemsProcessed(state.iterations() * count);
  };
}

const bench::Comparison kEvents("world/events", UpdateCrowd(2000), "200 events", UpdateCrowd(200));

}  // namespace
