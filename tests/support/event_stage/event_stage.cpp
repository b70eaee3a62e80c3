/*
 * Writes a built game to a data folder, loads it from there and drives it frame by frame with the
 * keys a test gives. Restart, Tap, Run and Finish all advance through Step, which pumps the clock
 * and updates the input before it steps and draws the run. Scripts run in the world's main frame.
 */
#include "support/event_stage/event_stage.h"

#include <stdexcept>

#include "runtime/shell/frame_step.h"
#include "runtime/support/input_update.h"
#include "runtime/world/variables.h"
#include "support/sound_files/sound_files.h"

namespace test {
namespace {

constexpr kest::GameProfile kProfile = {.screenWidth = 128, .screenHeight = 96, .chipSize = 16};
constexpr int kPatience = 300;

}  // namespace

GameBuilder SmallGame() {
  constexpr int kRate = 8000;
  GameBuilder game;
  game.basic.tileSize = kProfile.chipSize;
  game.AddMap({8, 6});
  game.AddMap({8, 6});
  game.StartAt(0, {1, 1});
  game.otherFiles["tone.wav"] = MakeWaveFile(Tone(440, kRate, kRate), kRate);
  game.changeable = {{.type = {"Items", {NumberItem("Price"), TextItem("Note")}}}};
  game.changeable[0].AddRow({5, "red"}, "Apple");
  game.changeable[0].AddRow({8, "ripe"}, "Pear");
  return game;
}

EventStage::EventStage(const GameBuilder& builder) : process_(kProfile), basic_(builder.basic) {
  builder.WriteTo("Data");
  WritePng("Data/red.png", MakeImage({48, 32}, [](int, int) { return 0xFFFF0000; }));
  Restart();
}

void EventStage::Restart() {
  // Destroys the old run before the next one starts, so that two never share the session and the
  // clock.
  run.reset();
  run = kest::GameRun::Start(session, shell_, basic_, clock_);
  if (!run) throw std::runtime_error("The game does not load: " + errors.Text());
  run->Begin();
  Step();
}

void EventStage::Step(int frames, std::initializer_list<int> keys) {
  kest::DeviceReading devices;
  for (const int key : keys) devices.keys.set(key);
  // Ends early once the scene state is no longer kRunning, so fewer frames than asked for may run.
  for (int frame = 0; frame < frames && Game().system.sceneState == kest::SceneState::kRunning; ++frame) {
    clock_.Pump();
    UpdateInput(session.input, devices, Game().screen.input, session.replay);
    if (StepFrame(*run)) DrawFrame(*run);
  }
}

// The second frame holds no keys, so the next Tap of the same key is a fresh press.
void EventStage::Tap(int key) {
  Step(1, {key});
  Step();
}

void EventStage::Run(const script::Script& script) {
  Game().world.mainFrame.Start(script, {.mapId = Game().world.map.Id()});
  Step();
}

bool EventStage::Finish(int key) {
  // A tap takes two frames, so with a key this gives up after 600 frames instead of 300.
  for (int i = 0; i < kPatience && Game().world.mainFrame.Running(); ++i) key != 0 ? Tap(key) : Step();
  return !Game().world.mainFrame.Running();
}

int EventStage::Number(kest::VariableId id) { return GetVariableNumber(run->interpreter.Context(), id); }

std::string EventStage::Text(kest::VariableId id) { return GetVariableString(run->interpreter.Context(), id); }

}  // namespace test
