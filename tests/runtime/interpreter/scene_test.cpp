/*
 * Runs scripts of event commands on an EventStage and judges them by what they leave behind:
 * pixels of the draw target, script variables, the game's state and the debug log. What a script
 * can read for itself is stored in kA, kB, kC or a text variable and compared after the run.
 * PixelAt reads the draw target as it stands, so a colour check has to follow the run or step that
 * drew it.
 */
#include "events.h"
#include "runtime/support/debug_log.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using enum CommandCode;

constexpr std::uint32_t kRed = 0xFF0000;

std::uint32_t PixelAt(int x, int y) { return test::ReadDrawTarget().At(x, y); }

Script Property(VariableId target, int picture, PictureProperty property) {
  return Command(kVariablePlus, {VariablePlusOperation::kPicture, target, picture, property});
}

TEST(PictureCommand, ShowsMovesAndErases) {
  EventStage stage;
  // The name and the x position both come from variables: \s[0] becomes "red" and kA gives 60, so
  // the picture's left edge lies between x = 59 and x = 60. The name is read back after this
  // expansion.
  stage.Run({Set(kA, 60), SetText(kText, "red"), ShowPicture(1, "\\s[0].png", {kA, 10}),
             Command(kString, {StringOperation::kPictureName, kOtherText, 1})});
  EXPECT_EQ(PixelAt(60, 10), kRed);
  EXPECT_EQ(PixelAt(59, 10), 0u);
  EXPECT_EQ(stage.Text(kOtherText), "red.png");

  // The relative move takes (60, 10) to (40, 40). Wait(5) outlasts the 4 frames of the fade; a
  // shorter wait would read the opacity on its way to 128. The last corner is {9, 7}, and its
  // property answers with the 7.
  stage.Run({MovePicture(1, {.to = Point{-20, 30}, .relative = true, .look = {.opacity = 128, .frames = 4}}), Wait(5),
             Property(kA, 1, PictureProperty::kY), Property(kB, 1, PictureProperty::kOpacity),
             MovePicture(1, {.to = Corners{{{0, 0}, {9, 0}, {0, 9}, {9, 7}}}}), Wait(1),
             Property(kC, 1, PictureProperty::kLastCorner)});
  ASSERT_TRUE(stage.Finish());
  EXPECT_EQ(stage.Number(kA), 40);
  EXPECT_EQ(stage.Number(kB), 128);
  EXPECT_EQ(stage.Number(kC), 7);

  // Centred on (100, 80), a square of 10 x 10 starts at (95, 75), so (96, 76) lies inside it only
  // because of the anchor. The erased range includes its end, picture 1, and leaves picture 2
  // standing.
  stage.Run({ShowPicture(2, {.kind = PictureShow::Kind::kFigure,
                             .name = "<SQUARE>",
                             .divisions = {10, 10},
                             .position = {100, 80},
                             .anchor = Anchor::kCenter,
                             .look = {.color = 200 << 8}}),
             ErasePictures(-999'999, 1), Property(kA, 1, PictureProperty::kInUse)});
  EXPECT_LE(test::ColorDistance(PixelAt(96, 76), 0x00FF00), 1);
  EXPECT_EQ(PixelAt(2, 2), 0u);
  EXPECT_EQ(stage.Number(kA), 0);
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(ScreenEffects, ReachTheScreen) {
  const Script red = ShowPicture(1, "red.png", {0, 0});
  // Picture 1 is not among what the map filter changes, so that case stays red. The capture case
  // uses picture -1, which does become part of the map's image, and waits a frame before erasing
  // it so that there is something to capture.
  const struct {
    const char* name;
    Script script;
    std::uint32_t color;
  } cases[] = {
      {"tone", Tone(0, 40, 80, 0), 0x002850},
      {"flash", Flash(0, 0, 255, 1000), 0x0000FE},
      {"filter",
       {red, Command(kScreenEffect, {EffectOperation::kColorFilter, FilterTarget::kScreen, 0, 120, 0, 0, 0})},
       0x00FF00},
      {"map filter",
       {red, Command(kScreenEffect, {EffectOperation::kColorFilter, FilterTarget::kMap, 0, 120, 0, 0, 0})},
       kRed},
      {"mask",
       {red, Command(kScreenEffect, {EffectOperation::kClearMask, true}),
        AnimatePicture(1, {PictureEffectCode::kThroughMask})},
       0},
      {"mask of the run before", {red, AnimatePicture(1, {PictureEffectCode::kThroughMask})}, kRed},
      {"map capture",
       {ShowPicture(-1, "red.png", {0, 0}), Command(kExtendedSystem, {ExtendedOperation::kCaptureMap}), Wait(1),
        ErasePicture(-1), ShowPicture(1, "<MAP_SCREENSHOT>", {0, 0})},
       kRed},
      {"tile image",
       {Command(kExtendedSystem, {ExtendedOperation::kMapMode, MapMode::kTileImages}), SetTile(0, {0, 0}, 3),
        Command(kTileImage, {FlagIndexOf(3), 0, 0, 1, 1}, {"red.png"})},
       kRed},
      {"fog", SetText(variable_id::SystemString(101), "red.png"), kRed},
      {"frozen map",
       {red, Wait(1), Command(kExtendedSystem, {ExtendedOperation::kFreezeMap, true}), ErasePicture(1)},
       kRed},
      {"transition", {red, Wait(1), PrepareTransition(-1, 1000), ErasePicture(1), StartTransition()}, 0xFE0000},
  };
  EventStage stage;
  for (const auto& [name, script, color] : cases) {
    // Without a fresh start the mask cleared by the "mask" case could still hide the picture in
    // the case after it, whose script differs only in not clearing the mask.
    stage.Restart();
    stage.Run(script);
    stage.Step();
    // The tolerance of 3 absorbs the little that a flash or transition of 1000 frames has faded by
    // now.
    EXPECT_LE(test::ColorDistance(PixelAt(5, 5), color), 3) << name << " gave " << std::hex << PixelAt(5, 5);
  }
}

TEST(MapCommands, MoveAndTransferBeforeTheNextLine) {
  // Positions count half-tiles, so a transfer to tile (6, 2) reads back as x = 12.
  constexpr VariableId kPlayerX = variable_id::PartyField(0, CharacterField::kHalfTileX);
  test::GameBuilder game = test::SmallGame();
  game.tileSets.push_back(game.tileSets[0]);
  game.tileSets[1].tags.assign(100, 6);
  game.maps[1].header.music = MapSound{"tone.wav"};
  EventStage stage(game);
  const MoveCommand right = {MoveCode::kStep, static_cast<int>(Direction::kRight)};
  // No wait stands between a move or transfer and the reading after it, so one that ended on a
  // later frame would leave an old value. Three steps of a half-tile from x = 2 give 5.
  stage.Run({Move(kPlayerId, {right, right, right}), Set(kA, kPlayerX), Transfer(1, {6, 2}), Set(kB, kPlayerX),
             Command(kTileSet, {1}), SetTile(1, {3, 2}, 7),
             Command(kVariablePlus, {VariablePlusOperation::kTile, kC, 1, 7, 5, TileQuery::kTag})});
  ASSERT_TRUE(stage.Finish());
  EXPECT_EQ(stage.Number(kA), 5);
  EXPECT_EQ(stage.Number(kB), 12);
  EXPECT_EQ(stage.Number(kC), 6);
  EXPECT_EQ(stage.Game().world.map.Id(), 1);
  EXPECT_EQ(stage.Game().world.map.Layers().At(1, 3, 2), 7);
  EXPECT_EQ(stage.Game().screen.bgm.fileName, "tone.wav");
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(MapCommands, ATransferGathersTheFollowersOnceTheNewMapsEventsHaveRun) {
  constexpr VariableId kFollowerX = variable_id::PartyField(1, CharacterField::kHalfTileX);
  test::GameBuilder game = test::SmallGame();
  // A parallel event runs again and again; the condition on kC lets only its first run record
  // where the follower stood.
  const Script firstRun = If({kC, Comparison::kEqual, 0}, {Add(kC, 1), Set(kB, kFollowerX)});
  test::AddEvent(game.maps[1], {0, 0}, {{.trigger = Trigger::kParallel, .commands = firstRun}});
  EventStage stage(game);
  stage.Run({Transfer(1, {6, 2})});
  ASSERT_TRUE(stage.Finish());
  EXPECT_EQ(stage.Number(kC), 1);
  // 2 is still the follower's column from the old map. By the end of the run it has joined the
  // player on tile (6, 2), which is (12, 4) in half-tiles.
  EXPECT_EQ(stage.Number(kB), 2) << "the new map's parallel event ran before the followers came";
  EXPECT_EQ(stage.Game().world.player.followers[0].position, (Point{12, 4}));
}

TEST(SoundCommand, PlaysOnTheChannelThatItNames) {
  EventStage stage;
  stage.Run({PlayFile(SoundKind::kBackground, "tone.wav", 40), Set(kA, variable_id::SystemNumber(215))});
  EXPECT_EQ(stage.Game().screen.bgs.volume, 40);
  EXPECT_EQ(stage.Game().screen.bgm.row, -1);
  EXPECT_EQ(stage.Number(kA), 1000);
  stage.Run(PlayRow(SoundKind::kBackground, kStopSoundRow));
  EXPECT_EQ(stage.Game().screen.bgs.row, -1);
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(DebugTextCommand, LogsAndWatchesPictures) {
  EventStage stage;
  GameProfile profile = CurrentGameProfile();
  profile.testPlayMode = true;
  SetGameProfile(profile);
  // The doubled backslash is logged as one, and \v[0] as the variable's value. The second text is
  // taken as an instruction to watch picture 5 and has to come before the picture is shown.
  stage.Run({DebugText("a\\\\b \\v[0]"), DebugText("PictureWatch:ON=5"), ShowPicture(5, {.name = "red.png"}, 1)});
  stage.Step(2);
  EXPECT_THAT(DebugLogText(), testing::StartsWith("a\\b 0\r\n# Start monitoring Pic 5\r\n# PictureWatch=> 5 <New/D>"));
  EXPECT_THAT(DebugLogText(), HasSubstr("[2line]"));
}

}  // namespace
}  // namespace kest
