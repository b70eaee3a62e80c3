/*
 * Saves to slot 3, then loads, edits, replays or damages that save, to check that a good one
 * restores the game and a bad one changes nothing. A load replaces the event that asked for it, so
 * what follows Load in a script runs only if the load was refused. Unreadable files are moved
 * aside under a new suffix, not deleted, while a sound save whose map is missing stays in place.
 */
#include <filesystem>

#include "events.h"
#include "runtime/data/envelope.h"
#include "runtime/interpreter/save_snapshot.h"

namespace kest {
namespace {

namespace fs = std::filesystem;
using variable_id::SystemNumber;

const std::string kFile = "Save/SaveData03.sav";
constexpr VariableId kResult = SystemNumber(24), kDice = variable_id::Random(999'999);

TEST(Saves, BringBackTheWholeGame) {
  constexpr VariableId kPrice = variable_id::Cell(DatabaseKind::kChangeable, 0, 0, 0);
  EventStage stage;
  stage.Run({Transfer(1, {5, 3}), Set(kA, 41), SetText(kText, "名前"), Set(kPrice, 9), SetTile(2, {1, 4}, 200'000),
             ShowPicture(7, "red.png", {30, 20}), Tone(0, 0, 90, 0), PlayMusic("tone.wav"), Set(SystemNumber(9), 33),
             Wait(2), Save(3), Set(kA, 0), Set(kB, kDice)});
  ASSERT_TRUE(stage.Finish());
  const int rolled = stage.Number(kB);
  const test::Picture seen = test::ReadDrawTarget();

  stage.Restart();
  stage.Run({Load(3), Set(kC, 1)});
  stage.Step();
  // The first roll after the save must come out the same after the load, so the save has to carry
  // the state of the random numbers.
  stage.Run(Set(kB, kDice));
  EXPECT_EQ(stage.Number(kA), 41);
  EXPECT_EQ(stage.Number(kB), rolled);
  // Still 0 because the loaded game took the place of this script. The saved event does not resume
  // either, or its Set(kA, 0) would have undone the 41.
  EXPECT_EQ(stage.Number(kC), 0);
  EXPECT_EQ(stage.Text(kText), "名前");
  EXPECT_EQ(stage.Number(kPrice), 9);
  EXPECT_EQ(stage.Number(SystemNumber(9)), 33);
  EXPECT_EQ(stage.Number(kResult), 1);
  EXPECT_EQ(stage.Number(SystemNumber(25)), 3);
  EXPECT_EQ(stage.Game().world.map.Id(), 1);
  EXPECT_EQ(stage.Game().world.map.Layers().At(2, 1, 4), 200'000);
  // Positions count half tiles, so tile (5, 3) is (10, 6).
  EXPECT_EQ(stage.Game().world.player.position, (Point{10, 6}));
  EXPECT_EQ(stage.Game().sound.Music().LengthMs(), 1000);
  EXPECT_EQ(test::CountDifferentPixels(test::ReadDrawTarget(), seen), 0);
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(Saves, LetParallelEventsGoOnButNotLoad) {
  test::GameBuilder game = test::SmallGame();
  // Holds both events back until kB is 1, so that the choice is already open when the other event
  // saves.
  const Condition on = {kB, Comparison::kEqual, 1};
  game.AddCommonEvent({.trigger = CommonTrigger::kParallel,
                       .condition = on,
                       .commands = Script{Choose({{"yes", Set(kC, 1)}}), Wait(9999)}});
  game.AddCommonEvent({.trigger = CommonTrigger::kParallel,
                       .condition = on,
                       .commands = Script{Mark(1), Save(3), Mark(2), Load(3), Wait(9999)}});
  EventStage stage(game);
  stage.Run(Set(kB, 1));
  stage.Step();
  EXPECT_THAT(TakeErrors(stage), HasSubstr("inside a parallel event"));
  const auto saved = test::ReadBytes(kFile);

  stage.Restart();
  stage.Run(Load(3));
  stage.Step(30);
  // The save was made with kA at 1, and the event goes on behind its Save to add the 2. Starting
  // over would have added another 1 and written the file again.
  EXPECT_EQ(stage.Number(kA), 12);
  EXPECT_EQ(test::ReadBytes(kFile), saved);
  stage.Tap(kDecide);
  EXPECT_EQ(stage.Number(kC), 1) << "the open choice is asked again";
}

TEST(Saves, CanBeReadInTheFrameTheyAreMadeAndEditedInPlace) {
  using enum CommandCode;
  EventStage stage;
  stage.Run({Set(kA, 5), Save(3), SetText(kOtherText, "new"),
             Command(kSave, {SaveOperation::kValue, 3, kText, kOtherText}),
             Command(kLoad, {LoadOperation::kValue, 3, kA, kB}), Command(kLoad, {LoadOperation::kValue, 4, kA, kB}),
             Set(kC, kResult)});
  // Slot 3 gave the saved kA. Slot 4 has no file, so that read leaves kB alone and sets the result
  // to 0, which kC keeps.
  EXPECT_EQ(stage.Number(kB), 5);
  EXPECT_EQ(stage.Number(kC), 0);
  stage.Run(Load(3));
  EXPECT_EQ(stage.Text(kText), "new");
  // This text was set after the save, so loading takes it away; only the edit of kText went into
  // the file.
  EXPECT_EQ(stage.Text(kOtherText), "");
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(Saves, ReplayTheirButtonsFromTheStart) {
  EventStage stage;
  stage.Step(20, {key::kRight});
  stage.Step(10, {key::kDown});
  stage.Step(20);
  stage.Run(Save(3));
  const Point reached = stage.Game().world.player.position;
  // Had the player never left its starting place, the replay would match without doing anything.
  ASSERT_NE(reached, (Point{2, 2}));

  stage.Restart();
  stage.Run(Replay(3));
  ASSERT_EQ(stage.Game().system.sceneState, SceneState::kReset);
  stage.Restart();
  // Covers the 20, 10 and 20 steps that were recorded, this time with no keys held.
  stage.Step(50);
  EXPECT_EQ(stage.Game().world.player.position, reached);
}

TEST(BadSaves, AreRefusedWhereverTheyAreCutOrAltered) {
  EventStage stage;
  stage.Run({ShowPicture(1, "red.png", {}), SetText(kText, "x"), Save(3)});
  const std::vector<std::byte> file = test::ReadBytes(kFile);
  ASSERT_TRUE(DecodeSave(file, stage.Game()));

  // The body without its envelope. Cut short and sealed again it has a valid sum, so the reader of
  // the fields must notice the missing end by itself.
  std::vector<std::byte> body = OpenEnvelope(FileKind::kSave, file)->Release();
  for (std::size_t at = 0; at < file.size(); ++at) {
    EXPECT_FALSE(DecodeSave(std::span(file).first(at), stage.Game())) << "cut at " << at;
    std::vector<std::byte> altered = file;
    altered[at] ^= std::byte{1};
    EXPECT_FALSE(DecodeSave(altered, stage.Game())) << "altered at " << at;
    if (at >= body.size()) continue;
    const auto resealed = SealEnvelope(FileKind::kSave, std::span(body).first(at));
    EXPECT_FALSE(DecodeSave(resealed, stage.Game())) << "cut at " << at << " under a right sum";
  }
}

TEST(BadSaves, AreSetAsideAndLeaveTheGameAsItWas) {
  EventStage stage;
  stage.Run(Save(3));
  const std::vector<std::byte> good = test::ReadBytes(kFile);
  std::vector<std::byte> newer = good;
  // Only the layout version is raised, and the expected message blames a newer program, not
  // corruption.
  newer[6] = std::byte{kLayoutVersion + 1};
  const struct {
    std::vector<std::byte> file;
    const char* suffix;
    const char* message;
  } cases[] = {
      {{good.begin(), good.end() - 1}, ".broken", "corrupted"},
      {{}, ".2.broken", "corrupted"},
      {*EncodeSaveFile("Other", [](SaveBuffer&) {}), ".anotherGame", "different game [Other]"},
      {newer, ".2.anotherGame", "newer executable"},
  };
  for (const auto& [file, suffix, message] : cases) {
    test::WriteBytes(kFile, file);
    stage.Run({Set(kA, 7), Load(3), Mark(1)});
    EXPECT_THAT(TakeErrors(stage), HasSubstr(message));
    // Mark(1) turned the 7 into 71, so the refused load kept kA and let the event go on.
    EXPECT_EQ(stage.Number(kA), 71);
    EXPECT_EQ(stage.Number(kResult), 0);
    EXPECT_FALSE(fs::exists(kFile));
  }
  // Checked after the loop, to show that a second file with the same fault got a numbered name and
  // did not overwrite the first.
  for (const auto& [file, suffix, message] : cases) EXPECT_EQ(test::ReadBytes(kFile + suffix), file) << suffix;
}

TEST(BadSaves, DoNotIncludeOneWhoseMapIsMissing) {
  EventStage stage;
  stage.Run({Set(kA, 1), Save(3)});
  fs::remove_all("Data/MapData");
  stage.Run({Set(kA, 7), Load(3), Mark(1)});
  EXPECT_NE(TakeErrors(stage), "");
  EXPECT_EQ(stage.Number(kA), 71);
  EXPECT_TRUE(fs::exists(kFile));
}

}  // namespace
}  // namespace kest
