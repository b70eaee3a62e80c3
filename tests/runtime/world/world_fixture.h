// A small game to describe and then play frame by frame. At the normal speed a half tile takes 8 frames.
#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "support/game_builder/test_world.h"
#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace varur {
inline void PrintTo(Point point, std::ostream* out) { *out << '(' << point.x << ", " << point.y << ')'; }
}  // namespace varur

namespace kest {

class WorldTest : public testing::Test {
 protected:
  using Host = test::RecordingHost;

  static constexpr int kStepFrames = 8;

  WorldTest() {
    game.basic.playerGraphic = "hero.png";
    std::vector<int>& flags = game.tileSets[0].flags;
    flags[FlagIndexOf(kWall)] = kTileSolid;
    flags[FlagIndexOf(kPost)] = kTileBlocksLowerRight;
    flags[FlagIndexOf(kPlank)] = kTileBridge;
  }

  // '#' is a wall, 'o' a wall with an ornament, '=' a bridge over a wall, and ',' a post in a tile's lower right.
  MapData& AddMap(const std::vector<std::string_view>& picture) {
    return game.AddMap(picture, {{'#', {kWall}}, {'o', {kWall, 0}}, {'=', {kWall, kPlank}}, {',', {kPost}}});
  }

  test::TestWorld& Play(Point tile = {}) {
    game.StartAt(0, tile);
    running_.reset();
    return running_.emplace(game);
  }

  Game_Player& Player() { return running_->world.player; }
  Game_Event& Event(int id) { return running_->world.map.events.at(id); }

  static SharedCommands Marks(int mark) { return ShareCommands({Host::Mark(mark)}); }
  static MoveCommand Step(Direction toward) { return {MoveCode::kStep, std::to_underlying(toward)}; }

  test::ScopedProcessState process;
  test::ErrorRecorder errors;
  test::GameBuilder game;

 private:
  enum Chip { kWall = 1, kPost, kPlank };

  std::optional<test::TestWorld> running_;
};

}  // namespace kest
