/*
 * Gathers the basic settings, then has the assets, maps, menus and story added in turn; AddStory()
 * comes after AddMaps() because it reads the layers of a map.
 */
#include "sample/sample_game.h"

#include "sample/assets.h"
#include "sample/maps.h"
#include "sample/menus.h"
#include "sample/story.h"

namespace sample {

test::GameBuilder DescribeGame() {
  test::GameBuilder game;
  game.basic.title = "The Last Ember";
  game.basic.fontFaces = {"", "MS Gothic", "Times New Roman"};
  game.basic.characterShadows = true;
  game.basic.wholeTileSteps = true;
  game.basic.fourWayMovement = true;

  AddAssets(game);
  AddMaps(game);
  AddMenus(game);
  AddStory(game);
  return game;
}

}  // namespace sample
