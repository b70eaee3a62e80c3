// The screen-effect commands that work on the map and its characters, and the extended-system settings: each argument
// in its documented place reaches the game, and an out-of-range one is refused or bounded.
#include "events.h"
#include "runtime/catalogue/messages.h"
#include "runtime/presentation/map/character_looks.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using enum CommandCode;

constexpr std::uint32_t kRed = 0xFF0000;

Script Effect(EffectOperation operation, const std::vector<test::script::Argument>& numbers,
              std::vector<std::string> texts = {}) {
  std::vector<test::script::Argument> arguments = {operation};
  arguments.insert(arguments.end(), numbers.begin(), numbers.end());
  return Command(kScreenEffect, arguments, std::move(texts));
}

Script Extended(ExtendedOperation operation, const std::vector<test::script::Argument>& numbers,
                std::vector<std::string> texts = {}) {
  std::vector<test::script::Argument> arguments = {operation};
  arguments.insert(arguments.end(), numbers.begin(), numbers.end());
  return Command(kExtendedSystem, arguments, std::move(texts));
}

Game_Character& Player(EventStage& stage) { return *stage.Game().world.FindCharacter(kPlayerId); }

TEST(CharacterEffects, FadeLinearlyToTheirOffsetOverTheirFrames) {
  EventStage stage;
  // Run() steps the frame that starts the fade, so a tenth of it has gone by then.
  stage.Run(Effect(EffectOperation::kFadeCharacter, {kPlayerId, -100, 10}));
  EXPECT_EQ(ShownOpacity(Player(stage)), 245);
  stage.Step(4);
  EXPECT_EQ(ShownOpacity(Player(stage)), 205);
  stage.Step(5);
  EXPECT_EQ(ShownOpacity(Player(stage)), 155);
  stage.Step(5);
  EXPECT_EQ(ShownOpacity(Player(stage)), 155);

  // A new fade starts from wherever the last one had got to: here a quarter of the way back.
  stage.Run(Effect(EffectOperation::kFadeCharacter, {kPlayerId, 0, 4}));
  EXPECT_EQ(ShownOpacity(Player(stage)), 180);
  stage.Step(3);
  EXPECT_EQ(ShownOpacity(Player(stage)), 255);
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(CharacterEffects, FlashAndPulseInPercentOfEachChannel) {
  EventStage stage;
  // Red at 200% is a full step up, blue at 0% a full step down, green at 100% unchanged; after one of ten frames,
  // nine tenths of that is left: 90% of 2.55 levels a percent.
  stage.Run(Effect(EffectOperation::kFlashCharacter, {kPlayerId, 200, 100, 0, 10}));
  EXPECT_EQ(ColorEffectOffset(Player(stage)), (Rgb{229, 0, -229}));
  stage.Step(9);
  EXPECT_EQ(ColorEffectOffset(Player(stage)), std::nullopt);

  stage.Run(Effect(EffectOperation::kPulseCharacter, {kPlayerId, 100, 150, 100, 20, 1}));
  EXPECT_TRUE(ColorEffectOffset(Player(stage)).has_value());
  stage.Run(Effect(EffectOperation::kPulseCharacter, {kPlayerId, 100, 150, 100, 0, 1}));
  EXPECT_EQ(ColorEffectOffset(Player(stage)), std::nullopt);
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(CharacterEffects, MaskOverlayAndPoseTheCharacter) {
  test::GameBuilder game = test::SmallGame();
  const int cat = test::AddEvent(game.maps[0], {3, 3}, {{.graphic = "red.png"}});
  EventStage stage(game);
  stage.Run({Effect(EffectOperation::kMaskCharacter, {cat, true}),
             Effect(EffectOperation::kOverlayCharacter, {cat, 2}, {"red.png"}),
             Effect(EffectOperation::kPoseCharacter, {cat, 3})});
  ASSERT_TRUE(stage.Finish());
  const Game_Character& player = *stage.Game().world.FindCharacter(cat);
  EXPECT_EQ(player.maskMode, 1);
  EXPECT_TRUE(stage.Game().masks.MaskScreenCreated());
  ASSERT_GE(player.overlays.size(), 3u);
  EXPECT_EQ(player.overlays[2], "red.png");
  EXPECT_EQ(player.forcedCell, 3);
  EXPECT_EQ(TakeErrors(stage), "");

  // There are five sheets, 0 to 4.
  stage.Run(Effect(EffectOperation::kOverlayCharacter, {cat, 5}, {"red.png"}));
  EXPECT_NE(TakeErrors(stage), "");
  EXPECT_LT(stage.Game().world.FindCharacter(cat)->overlays.size(), 6u);
}

TEST(CharacterEffects, ANamedCharacterThatIsNotThereIsReported) {
  EventStage stage;
  const Script scripts[] = {Effect(EffectOperation::kFadeCharacter, {77, 0, 0}),
                            Effect(EffectOperation::kFlashCharacter, {77, 0, 0, 0, 0}),
                            Effect(EffectOperation::kPoseCharacter, {77, 0})};
  for (const Script& script : scripts) {
    stage.Run(script);
    EXPECT_THAT(TakeErrors(stage), HasSubstr("77"));
  }
}

TEST(CharacterQueries, TellWhereThePlayerStandsAndWhatItShows) {
  EventStage stage;
  stage.Run({Command(kVariablePlus, {VariablePlusOperation::kCharacter, kA, kPlayerId, CharacterQuery::kScreenX}),
             Command(kVariablePlus, {VariablePlusOperation::kCharacter, kB, kPlayerId, CharacterQuery::kScreenY}),
             Command(kVariablePlus, {VariablePlusOperation::kCharacter, kC, kPlayerId, CharacterQuery::kShowsTile})});
  ASSERT_TRUE(stage.Finish());
  // The player stands on tile (1, 1); its ground point is the foot of that tile, at its middle.
  const int chip = ChipSize();
  EXPECT_EQ(stage.Number(kA), chip + chip / 2);
  EXPECT_EQ(stage.Number(kB), 2 * chip);
  EXPECT_EQ(stage.Number(kC), 0);

  stage.Run(Command(kVariablePlus, {VariablePlusOperation::kCharacter, kA, kPlayerId, 9}));
  EXPECT_NE(TakeErrors(stage), "");
}

TEST(MapEffects, ZoomShiftAndMaskTheMap) {
  EventStage stage;
  stage.Run({Effect(EffectOperation::kZoom, {250, 40, 30}), Effect(EffectOperation::kShiftMap, {-3, 7}),
             Effect(EffectOperation::kMaskMap, {true})});
  Game_Map& map = stage.Game().world.map;
  EXPECT_EQ(map.zoom.percent, 250);
  EXPECT_EQ(map.zoom.center, (Point{40, 30}));
  EXPECT_EQ(map.pixelOffset, (Point{-3, 7}));
  EXPECT_EQ(stage.Game().screen.mapMaskSetting, 1);
  EXPECT_TRUE(stage.Game().masks.MaskScreenCreated());

  // A zoom of 0 would divide by zero when the map is drawn; it is the smallest there is.
  stage.Run(Effect(EffectOperation::kZoom, {0, 0, 0}));
  stage.Step();
  EXPECT_EQ(map.zoom.percent, 1);
  stage.Run(Effect(EffectOperation::kZoom, {50'000, 0, 0}));
  EXPECT_EQ(map.zoom.percent, MapZoom::kLargestPercent);
}

TEST(MapEffects, BlurFadesToItsStrengthAndFiltersGoOff) {
  EventStage stage;
  stage.Run({Effect(EffectOperation::kBlur, {FilterTarget::kMap, 500, 4}), Wait(4)});
  ASSERT_TRUE(stage.Finish());
  ScreenState& screen = stage.Game().screen;
  EXPECT_TRUE(screen.filtersOn);
  EXPECT_EQ(screen.mapFilter.blur.value, 100);
  EXPECT_EQ(screen.screenFilter.blur.value, 0);
  stage.Run(Effect(EffectOperation::kFiltersOff, {}));
  EXPECT_FALSE(screen.filtersOn);
  EXPECT_EQ(screen.mapFilter.blur.value, 0);

  stage.Run(Effect(EffectOperation::kBlur, {7, 50, 4}));
  EXPECT_NE(TakeErrors(stage), "");
  EXPECT_FALSE(screen.filtersOn);
}

TEST(MapEffects, AStampedMaskHoldsBackWhatIsDrawnThroughIt) {
  EventStage stage;
  // A white stamp holds back x 24 to 71 of the red picture at 0 to 47.
  test::WritePng("Data/white.png", test::MakeImage({48, 32}, [](int, int) { return 0xFFFFFFFFU; }));
  stage.Run({Effect(EffectOperation::kClearMask, {false}),
             Effect(EffectOperation::kStampMask, {24, 0, varur::MaskCombine::kOr, MaskAnchor::kTopLeft}, {"white.png"}),
             ShowPicture(1, "red.png", {0, 0}), AnimatePicture(1, {PictureEffectCode::kThroughMask})});
  stage.Step();
  EXPECT_EQ(test::ReadDrawTarget().At(5, 5), kRed);
  EXPECT_EQ(test::ReadDrawTarget().At(30, 5), 0u);
  EXPECT_EQ(TakeErrors(stage), "");

  stage.Run(Effect(EffectOperation::kStampMask, {0, 0, varur::MaskCombine::kOr, MaskAnchor::kTopLeft}, {"none.png"}));
  stage.Step();
  EXPECT_NE(TakeErrors(stage), "");
}

TEST(ExtendedSettings, ReachTheGame) {
  EventStage stage;
  stage.Run({Extended(ExtendedOperation::kCursorLock, {true}), Extended(ExtendedOperation::kHideScene, {true}),
             Extended(ExtendedOperation::kSuppressDrawing, {true})});
  SystemState& system = stage.Game().system;
  EXPECT_TRUE(system.mouseLockAllowed);
  EXPECT_TRUE(system.sceneHidden);
  EXPECT_TRUE(system.drawingSuppressed);
  stage.Run(StartTransition());
  EXPECT_FALSE(system.sceneHidden);
  EXPECT_FALSE(system.drawingSuppressed);

  stage.Run(Extended(ExtendedOperation::kFontFace, {2}, {"Some Face That Is Not Installed"}));
  EXPECT_EQ(stage.Game().screen.requestedFaces[2], "Some Face That Is Not Installed");
  stage.Run(Extended(ExtendedOperation::kFontFace, {5}, {"x"}));
  EXPECT_NE(TakeErrors(stage), "");

  const Language before = MessageLanguage();
  for (auto [number, language] : {std::pair{1, Language::kEnglish}, {0, Language::kJapanese}}) {
    stage.Run(Extended(ExtendedOperation::kLanguage, {number}));
    EXPECT_EQ(MessageLanguage(), language) << number;
  }
  SetMessageLanguage(before);
  EXPECT_EQ(TakeErrors(stage), "");
}

}  // namespace
}  // namespace kest
