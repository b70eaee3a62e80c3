/*
 * Plays the sample game through key presses, and takes its cue from the game's own state instead
 * of fixed timings. The steps end in Await, which runs frames until a condition holds and throws
 * with the error log when it never does.
 */
#include "support/played_sample/native/played_sample.h"

#include <stdexcept>

#include "runtime/world/variables.h"

namespace test {

using namespace sample;

PlayedSample::PlayedSample(const GameBuilder& game) {
  game.WriteTo("Data");
  if (!Start()) throw std::runtime_error("the sample game does not start");
  Await([&] { return Game().system.choiceSelection == 0; });
}

int PlayedSample::Value(kest::VariableId variable) {
  return GetVariableNumber(runtime->Run()->interpreter.Context(), variable, {});
}

void PlayedSample::Await(const std::function<bool()>& condition) {
  const auto watched = [&] {
    onFrame();
    return condition();
  };
  if (!RunUntil(watched)) throw std::runtime_error("the sample game is stuck\n" + ErrorLog());
}

void PlayedSample::Choose(int line) {
  RunFrames(2);
  Await([&] { return Game().system.choiceSelection == 0; });
  for (int i = 0; i < line; ++i) Tap(kDownKey);
  Tap(kDecideKey);
}

void PlayedSample::WalkTo(int key, Map map, kest::Point tile) {
  Hold(key);
  Await([&] {
    const kest::World& world = Game().world;
    // The position counts two units to a tile, so tile (3, 4) is reached at (6, 8).
    return world.map.Id() == map && world.player.position == tile + tile && !world.player.IsMoving();
  });
  Hold(key, false);
}

void PlayedSample::Talk() {
  // The check itself taps the key, which takes two frames, before it looks at the mode.
  Await([&] {
    Tap(kDecideKey);
    return Value(kMode) == kWalking;
  });
}

void PlayedSample::GoToTheShrine() {
  Choose(0);
  WalkTo(kRightKey, kCape, kBesideKeeper);
  Talk();
  WalkTo(kLeftKey, kWood, kEndOfRoad);
  WalkTo(kUpKey, kWood, kBeforeShrine);
}

}  // namespace test
