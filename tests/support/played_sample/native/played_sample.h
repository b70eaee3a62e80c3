// The sample game, played frame by frame in the native build. Each step throws if the game does not follow.
#pragma once

#include "sample/sample_game.h"
#include "support/played_game/native/played_game.h"

namespace test {

class PlayedSample : public PlayedGame {
 public:
  // Runs up to the title menu.
  explicit PlayedSample(const GameBuilder& game = sample::DescribeGame());

  int Value(kest::VariableId variable);

  void Choose(int line);
  // The place must be one where something stops the walk.
  void WalkTo(int key, sample::Map map, kest::Point tile);
  // Speaks to what is in front, and takes the first answer to every question.
  void Talk();

  // From the title menu to standing before the shrine, with the keeper's errand.
  void GoToTheShrine();

  // Asked once a frame during all these steps.
  std::function<void()> onFrame = [] {};

 private:
  void Await(const std::function<bool()>& condition);
};

}  // namespace test
