#include "runtime/presentation/map/depth_order.h"

#include <gmock/gmock.h>

#include "support/game_builder/test_world.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

// Characters by their ids, and the tile rows from 3 to 6 as "row N".
std::vector<std::string> Order(World& world) {
  std::vector<std::string> names;
  for (const DepthItem& item : SortByDepth(world.map, world.player, MapMode::kTiles)) {
    if (item.character) names.push_back(std::to_string(item.character->id));
    if (!item.character && item.mapRow >= 3 && item.mapRow <= 6) names.push_back("row " + std::to_string(item.mapRow));
  }
  return names;
}

TEST(DepthOrder, GoesByLevelThenByHeightOnTheScreen) {
  const test::ScopedProcessState process;
  test::GameBuilder game;
  MapData& map = game.AddMap(varur::Size{20, 60});
  for (const int row : {0, 9, 5, 3, 40}) test::AddEvent(map, {2, row}, {{.graphic = "a.png"}});
  game.StartAt(0, {8, 5});
  test::TestWorld played(game);
  played.world.map.events[0].options |= kAboveCharacters;
  played.world.map.events[1].options |= kBelowCharacters;

  // A row is drawn once the walk has reached its lower edge, so after those who stand on it. Event 4 is out of view.
  EXPECT_THAT(Order(played.world), testing::ElementsAre("1", "3", "row 3", "row 4", "2", "-7", "-6", "-5", "-4", "-3",
                                                        "-2", "row 5", "row 6", "0"));
}

// Before any map is loaded the map has no rows, and nothing to sort: the slices of its height would divide by zero.
TEST(DepthOrder, NoMapGivesNothing) {
  const test::ScopedProcessState process;
  test::GameBuilder game;
  game.AddMap(varur::Size{20, 15});
  test::TestWorld played(game);
  Game_Map none;
  ASSERT_EQ(none.GetHeight(), 0);
  EXPECT_THAT(SortByDepth(none, played.world.player, MapMode::kTiles), testing::IsEmpty());
}

}  // namespace
}  // namespace kest
