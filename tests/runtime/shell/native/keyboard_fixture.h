// A small game, and a player who also works the pages and notices that hold it still.
#pragma once

#include <gmock/gmock.h>

#include <deque>
#include <functional>

#include "media/input/key_code.h"
#include "runtime/support/text_encoding.h"
#include "support/event_script/event_script.h"
#include "support/game_builder/game_builder.h"
#include "support/native/input/fake_devices.h"
#include "support/native/window/headless_desktop.h"
#include "support/played_game/native/played_game.h"

namespace test {

class KeyboardFixture : public testing::Test, protected PlayedGame {
 protected:
  using Step = std::function<void()>;

  KeyboardFixture() {
    builder.basic.title = "Tale";
    builder.AddMap(varur::Size{20, 15});
    builder.StartAt(0, {3, 4});
  }

  // The script runs once, at the start.
  void Play(std::string_view commandLine = "", const script::Script& opening = {}) {
    constexpr kest::VariableId kBegun = kest::variable_id::Number(99);
    builder.AddCommonEvent({.trigger = kest::CommonTrigger::kAutomatic,
                            .condition = {kBegun, kest::Comparison::kEqual, 0},
                            .commands = script::Script{script::Set(kBegun, 1), opening}});
    builder.WriteTo("Data");
    ASSERT_TRUE(Start(commandLine));
    RunFrames(5);
  }

  // Presses a key that holds the game, and takes one step in each pass of that wait. The last must end it.
  void Operate(int key, std::deque<Step> steps) {
    const auto usual = std::exchange(clock.onWait, [&] {
      if (!Game().session.input.previousKeys[key] && !Game().session.input.keys[key] && Devices().keys[key]) return;
      Devices().keys = {};
      if (steps.empty()) {
        ADD_FAILURE() << "The game is still held.";
        return CloseWindow();
      }
      steps.front()();
      steps.pop_front();
    });
    Hold(key);
    RunFrames(1);
    clock.onWait = usual;
    Devices().keys = {};
    EXPECT_EQ(steps.size(), 0) << "The wait ended early.";
    RunFrames(1);
  }

  static Step Press(int key) {
    return [key] { Hold(key); };
  }

  static std::string Title() { return kest::WideToUtf8(Desktop().title); }

  GameBuilder builder;
};

}  // namespace test
