// The whole program, from its start-up to its shutdown.
#include <gmock/gmock.h>

#include <filesystem>

#include "media/base/bytes.h"
#include "media/base/memory.h"
#include "media/graphics/backend_choice.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/graph_restore.h"
#include "media/graphics/screen.h"
#include "media/io/files.h"
#include "media/window/window.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/text_encoding.h"
#include "support/drawing/drawing.h"
#include "support/event_script/event_script.h"
#include "support/game_builder/game_builder.h"
#include "support/log_capture/log_capture.h"
#include "support/native/shell/machine.h"
#include "support/native/window/headless_desktop.h"
#include "support/played_game/native/played_game.h"

namespace kest {
namespace {

using test::Machine;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using namespace std::string_literals;

// Builds a small game in memory that the tests alter, write to disk and then start. What a test
// changes in the builder reaches the program only through WriteTo or Pack, so the order of those
// calls decides which state a start sees.
class Program : public testing::Test, protected test::PlayedGame {
 protected:
  Program() {
    builder.AddMap(varur::Size{20, 15});
    builder.StartAt(0, {3, 4});
  }

  test::GameBuilder builder;
};

TEST_F(Program, AResetStartsOverFromTheFilesAndTheEndLeavesNothing) {
  // Taken before anything starts and compared after ShutDown, so that a tracked block left over
  // from the first load, the reset or the run shows up as a difference.
  const std::size_t blocks = varur::GetTrackedAllocCount();
  // An empty file is enough here: the check below is only that the start registers one private
  // font, and the one near the end that the shutdown removes it again.
  builder.otherFiles["Story.ttf"] = {};
  builder.WriteTo("Data");
  test::WriteText("Game.ini", "FrameSkip=7\nProxyPort=8080\n");
  ASSERT_TRUE(Start());
  // The settings are rewritten during the start already, with FrameSkip=0 although the file said
  // 7. The shutdown writes FrameSkip=2, and ProxyPort has to come through unchanged.
  EXPECT_THAT(test::ReadText("Game.ini"), AllOf(HasSubstr("Start=0"), HasSubstr("FrameSkip=0")));
  EXPECT_EQ(Machine().privateFonts.size(), 1);

  Hold(test::kRightKey);
  // Positions count half tiles: the start at tile 3 is x 6, so 10 means two tiles walked. The
  // player must have left the start for the reset below to prove anything.
  EXPECT_TRUE(RunUntil([&] { return Game().world.player.position.x >= 10; }));
  Hold(test::kRightKey, false);

  // The files change under the running game. Tile {1, 1} is position {2, 2}, which the reset can
  // reach only by reading the folder again rather than reusing what was loaded.
  builder.StartAt(0, {1, 1});
  builder.WriteTo("Data");
  Game().system.sceneState = SceneState::kReset;
  RunFrames(2);
  EXPECT_EQ(Game().world.player.position, (Point{2, 2}));

  test::CloseWindow();
  EXPECT_FALSE(RunFrames(3));
  EXPECT_EQ(runtime->ExitCode(), 0);
  ShutDown();
  EXPECT_THAT(test::ReadText("Game.ini"), AllOf(HasSubstr("FrameSkip=2"), HasSubstr("ProxyPort=8080")));
  EXPECT_THAT(Machine().privateFonts, IsEmpty());
  EXPECT_THAT(Machine().messageBoxes, IsEmpty());
  EXPECT_EQ(varur::GetTrackedAllocCount(), blocks);
}

// Both endings follow the save at once in the same event, so nothing comes after it that could
// finish a pending write. By the time ShutDown returns, the file has to exist or a message has to
// name it.
TEST_F(Program, ASaveInTheLastFrameOfARunIsWrittenOrElseReported) {
  using namespace test::script;
  for (const Script& last : {Reset(), EndGame()}) {
    // The builder lives through both passes; without this the second map would still carry the
    // event of the first.
    builder.maps[0].events.clear();
    test::AddEvent(builder.maps[0], {0, 0}, {{.trigger = Trigger::kAutomatic, .commands = Script{Save(1), last}}});
    builder.WriteTo("Data");
    Machine().messageBoxes.clear();

    Start();
    ShutDown();
    // remove returns true only if there was a file, so this line checks the save and also clears
    // the way for the failing half.
    EXPECT_TRUE(std::filesystem::remove("Save/SaveData01.sav"));
    EXPECT_THAT(Machine().messageBoxes, IsEmpty());

    // A folder that is not empty takes the save's name, so no file can be created there or moved
    // over it.
    std::filesystem::create_directories("Save/SaveData01.sav/in the way");
    Start();
    ShutDown();
    // ElementsAre with one matcher also demands that the failure is reported exactly once.
    EXPECT_THAT(Machine().messageBoxes, ElementsAre(HasSubstr("SaveData01.sav")));
    // Takes the blocking folder away, or the successful half of the next pass could not write.
    std::filesystem::remove_all("Save");
  }
}

TEST_F(Program, WithoutAGameItSaysSoAndLeavesTheSettingsAlone) {
  // Compared as a whole at the end, since a start that finds no game must not rewrite the file. A
  // start that finds the folder and fails later does write it, as the test of the reading order
  // shows.
  test::WriteText("Game.ini", "SoftModeFlag=1\n");
  EXPECT_FALSE(Start("-f Elsewhere"));
  EXPECT_EQ(runtime->ExitCode(), 1);
  ShutDown();
  EXPECT_THAT(Machine().messageBoxes, ElementsAre(HasSubstr("Elsewhere/")));
  EXPECT_EQ(test::ReadText("Game.ini"), "SoftModeFlag=1\n");
}

TEST_F(Program, ADataFolderNamedWithBackslashesIsUsedAsGiven) {
  builder.WriteTo("Games/One");
  ASSERT_TRUE(Start("-f Games\\One"));
  // Only the closing slash is added; the backslash stays in the name, although the game was
  // written with a forward slash and has to be found all the same.
  EXPECT_EQ(DataFolderName(), "Games\\One/");
  EXPECT_EQ(GameDataPath(), ExecutableFolder() + "Games\\One/");
  EXPECT_THAT(Machine().messageBoxes, IsEmpty());
}

TEST_F(Program, EachMissingDataFileEndsItWithAMessageNamingTheFile) {
  for (const std::string name : {"CommonEvent.dat", "SysDataBase.dat", "TileSetData.dat"}) {
    // Writes the full set again, which brings back the file removed in the pass before, so that
    // one file at a time is absent.
    builder.WriteTo("Data");
    std::filesystem::remove("Data/BasicData/" + name);
    Machine().messageBoxes.clear();
    EXPECT_FALSE(Start());
    EXPECT_THAT(Machine().messageBoxes, ElementsAre(HasSubstr(name)));
  }
}

TEST_F(Program, TheStartUpReadsTheDatabasesBeforeTheCommonEvents) {
  builder.WriteTo("Data");
  // With both files gone, the single message tells which of them was asked for first.
  for (const char* name : {"CommonEvent.dat", "SysDataBase.dat"}) std::filesystem::remove("Data/BasicData/"s + name);
  EXPECT_FALSE(Start());
  EXPECT_THAT(Machine().messageBoxes, ElementsAre(HasSubstr("SysDataBase.dat")));
  ShutDown();
  // A start that ends with a message about its data still leaves Start=0 behind, not the Start=1
  // that brings a hint the next time.
  EXPECT_THAT(test::ReadText("Game.ini"), HasSubstr("Start=0"));
}

TEST_F(Program, ArchivesMustAgreeButOtherFilesArePassedOver) {
  builder.WriteTo("Data");
  // A.kest alone has nothing to disagree with, and Z.kest has the extension but not the content of
  // an archive, so neither may stop the start.
  test::WriteBytes("Data/A.kest", builder.Pack(ArchiveProbe::kKindB));
  test::WriteText("Data/Z.kest", "a note");
  EXPECT_TRUE(Start());
  EXPECT_THAT(Machine().messageBoxes, IsEmpty());

  // The second real archive is of another kind than the first. The message has to name both, since
  // neither by itself is the wrong one.
  test::WriteBytes("Data/B.kest", builder.Pack(ArchiveProbe::kKindC));
  EXPECT_FALSE(Start());
  EXPECT_THAT(Machine().messageBoxes, ElementsAre(AllOf(HasSubstr("A.kest"), HasSubstr("B.kest"))));
}

TEST_F(Program, TheWholeGamesArchiveGoesBeforeItsFolder) {
  builder.WriteTo("Data");
  // Changed after the folder was written and before the archive is packed, so the two differ: the
  // folder would put the player at {6, 8}, the archive at {18, 18}.
  builder.StartAt(0, {9, 9});
  test::WriteBytes("Data.kest", builder.Pack());
  ASSERT_TRUE(Start());
  EXPECT_EQ(Game().world.player.position, (Point{18, 18}));
}

TEST_F(Program, PreloadsArchivesAsFarAsTheBudgetGoes) {
  builder.WriteTo("Data");
  ASSERT_TRUE(Start());
  const auto archive = builder.Pack();
  // Two copies of the same bytes, so the budget can be reckoned in multiples of one size. With a
  // memory of one size the budget is 0.6 of it, too little for even one.
  for (const char* name : {"Data/A.kest", "Data/B.kest"}) test::WriteBytes(name, archive);
  // The budget is six tenths of the memory, and must exceed the size.
  EXPECT_EQ(PreloadedArchives(archive.size()).Paths().size(), 0);
  // 0.6 * 3 = 1.8 sizes: the first archive fits, and the 0.8 left is too little for the second.
  EXPECT_EQ(PreloadedArchives(archive.size() * 3).Paths().size(), 1);
  // 0.6 * 4 = 2.4 sizes, enough for both.
  EXPECT_EQ(PreloadedArchives(archive.size() * 4).Paths().size(), 2);
}

// The start-up's check of the archives leaves them closed, so that the pre-load reads each one whole.
TEST_F(Program, APreloadedArchiveReadsAsItWasAfterItsFileChanges) {
  builder.WriteTo("Data");
  // Packs the whole game again with the given note inside. Both notes are 19 bytes long, so only
  // their words tell the old archive from the new one.
  const auto packNote = [&](std::string_view text) {
    const auto bytes = varur::AsBytes(text);
    builder.otherFiles["note.txt"].assign(bytes.begin(), bytes.end());
    test::WriteBytes("Data/Extra.kest", builder.Pack());
  };
  packNote("packed at the start");
  ASSERT_TRUE(Start());
  packNote("packed in the while");
  // The path goes through the archive as if Extra.kest were a folder named Extra. After the second
  // packNote the disk holds the other text, so the first can come only from memory.
  const auto note = varur::ReadWholeFile(u"Data/Extra/note.txt");
  ASSERT_TRUE(note);
  EXPECT_EQ(varur::AsText(*note), "packed at the start");
}

// A lost device is the runtime's to restore from the start-up on, even while a reset loads the game again: the
// library's own reload would refill the graphs that the runtime is about to make anew.
TEST_F(Program, KeepsItsGraphRestoreThroughAReset) {
  // The line that the library logs when its own reload runs. Its absence is checked first and its
  // presence at the end, which proves that the text is the right one to look for.
  constexpr std::string_view kDefaultReload = "グラフィックを復帰します";
  builder.WriteTo("Data");
  ASSERT_TRUE(Start());
  const test::LogCapture log;

  bool restoredWhileLoading = false;
  bool armed = true;
  // Runs as a window message. If there is a run, the game is not loading at this moment, so it
  // only arms the next try. Without a run it restores the graphs, once, since the exchange lets
  // later messages pass without effect.
  const std::function<void()> restore = [&] {
    if (runtime->Run()) {
      armed = true;
    } else if (!std::exchange(restoredWhileLoading, true)) {
      varur::RestoreAllGraphs();
    }
  };
  // Each wait may post a message, but only while armed, so no second one is posted before the
  // first has run. This goes on until one of them arrives in the middle of the load.
  clock.onWait = [&] {
    if (std::exchange(armed, false)) test::PostToWindow(restore);
  };
  Game().system.sceneState = SceneState::kReset;
  RunFrames(2);
  // The hook refers to locals of this test and must not outlive them, nor post anything during the
  // check that follows.
  clock.onWait = nullptr;
  ASSERT_TRUE(restoredWhileLoading) << "No message came while the game loaded.";
  EXPECT_THAT(log.Text(), Not(HasSubstr(kDefaultReload)));

  // The counter-check: with the runtime's callback taken away, the same call does fall back to the
  // library's reload and logs the line.
  varur::SetGraphRestoreCallback(nullptr);
  varur::RestoreAllGraphs();
  EXPECT_THAT(log.Text(), HasSubstr(kDefaultReload));
}

TEST_F(Program, SoftwareDrawingIsChosenAfterTheDirect3DVersion) {
  builder.WriteTo("Data");
  // The four combinations show that the two settings do not disturb each other. The second one
  // works the other way round: Old_DirectX_Use=1 means that Direct3D 9Ex is not allowed.
  const struct {
    std::string_view settings;
    bool hardwareOff, direct3D9Ex;
  } cases[] = {
      {"SoftModeFlag=0\nOld_DirectX_Use=0\n", false, true},
      {"SoftModeFlag=1\nOld_DirectX_Use=0\n", true, true},
      {"SoftModeFlag=1\nOld_DirectX_Use=1\n", true, false},
      {"SoftModeFlag=0\nOld_DirectX_Use=1\n", false, false},
  };
  for (const auto& [settings, hardwareOff, direct3D9Ex] : cases) {
    // Written for each pass, as a run rewrites the file and the settings of the pass before would
    // otherwise remain.
    test::WriteText("Game.ini", settings);
    ASSERT_TRUE(Start());
    EXPECT_EQ(varur::IsHardwareDrawingSwitchedOff(), hardwareOff) << settings;
    EXPECT_EQ(varur::IsDirect3D9ExAllowed(), direct3D9Ex) << settings;
    ShutDown();
  }
}

// A reset applies the pointer wish of the run before, and the new run's default wish to show it changes nothing.
TEST_F(Program, APointerThatTheGameHidStaysHiddenAfterAReset) {
  builder.WriteTo("Data");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(varur::GetMouseCursorVisible());
  // Sets the game's wish and the library's state together, as they stand once a game has hidden
  // the pointer.
  Game().screen.input.mouseCursorShown = false;
  varur::SetMouseCursorVisible(false);
  Game().system.sceneState = SceneState::kReset;
  RunFrames(3);
  // The new run begins with its own default, true, while the pointer itself stays hidden. The two
  // disagree on purpose.
  EXPECT_TRUE(Game().screen.input.mouseCursorShown);
  EXPECT_FALSE(varur::GetMouseCursorVisible());
}

// The first lines speak the system's language, and from the game's data on the game's, which is English here.
TEST_F(Program, TestPlayLogsItsStartInTheLanguageOfTheMessages) {
  builder.WriteTo("Data");
  const struct {
    const char* system;
    std::string first;
  } cases[] = {
      {"English", "Main Initializing System\n"},
      {"Japanese", "Main 初期化開始\n"},
  };
  for (const auto& [system, first] : cases) {
    // Has to be set before the start, because the very first log line already depends on it. The
    // later lines are the same English ones in both passes.
    Machine().language = system;
    const test::LogCapture log;
    ASSERT_TRUE(Start("Test_Of_Main"));
    EXPECT_THAT(log.Text(),
                AllOf(HasSubstr(first), HasSubstr("Game Data File Loaded\n"), HasSubstr("Title processing started\n")))
        << system;
    ShutDown();
  }
}

// Without its basic data a game goes on with the defaults, whose name is made as the program starts, in English.
TEST_F(Program, AGameWithoutItsBasicDataIsANewGame) {
  builder.WriteTo("Data");
  // Unlike the three files whose absence ends the start, this one may be absent.
  std::filesystem::remove("Data/BasicData/Game.dat");
  for (const char* system : {"English", "Japanese"}) {
    Machine().language = system;
    ASSERT_TRUE(Start());
    RunFrames(1);
    // Only the beginning is compared, since the window's title may go on after the name; the name
    // in the data is compared in full.
    EXPECT_THAT(WideToUtf8(test::Desktop().title), testing::StartsWith("New Game Name")) << system;
    EXPECT_EQ(Game().data.basic.title, "New Game Name") << system;
    ShutDown();
  }
}

TEST_F(Program, AStartThatDiedBringsAHintAndAWindow) {
  builder.WriteTo("Data");
  // Start=1 is what a run leaves if it never got as far as writing Start=0. WindowModeFlag=0 is
  // there to be overruled: the program must still come up in a window.
  test::WriteText("Game.ini", "Start=1\nWindowModeFlag=0\n");
  ASSERT_TRUE(Start());
  EXPECT_THAT(Machine().messageBoxes, ElementsAre(HasSubstr("SoftModeFlag=1")));
  EXPECT_TRUE(varur::IsWindowMode());
}

TEST_F(Program, TheErrorWindowShowsLogsAndWaitsOutAHeldKey) {
  builder.WriteTo("Data");
  test::WriteText("Game_ErrorLog.txt", "from an earlier run");
  ASSERT_TRUE(Start());
  // Held from before the error, so the window opens with its dismissing key already down.
  Hold(test::kDecideKey);
  RunFrames(1);

  const std::int64_t before = clock.NowMs();
  ShowErrorWindow("cannot read " + ExecutableFolder() + "壊.png", "here");
  // The key does not dismiss the window at once: ten waits of 16 ms pass first, 160 ms in all,
  // with 2 ms of tolerance.
  EXPECT_NEAR(clock.NowMs() - before, 10 * 16, 2);
  // The text up to and including the program's folder is cut, so "cannot read" goes with the path
  // and only the file name stays. Equality also shows that the log of the earlier run was
  // replaced, not appended to.
  EXPECT_EQ(ErrorLog(), "壊.png\r\r\nhere\r\r\n\r\r\n--------------------\r\r\n");
  EXPECT_EQ(Game().session.lastErrorWindowText, "壊.png\nhere\n");

  const test::Picture screen = test::ReadDrawTarget();
  // 50 * 240 / 256 is 46 in whole numbers, shifted into the green byte. Column 639 is the last
  // one, so the band reaches the edge; rows 192 to 287 belong to it, and the rows on either side
  // stay black.
  EXPECT_LE(test::ColorDistance(screen.At(639, 192), (50 * 240 / 256) << 8), 1);
  EXPECT_EQ(screen.At(639, 191), 0);
  EXPECT_EQ(screen.At(639, 288), 0);
}

TEST_F(Program, TheErrorBandIsDrawnUnderTheBrightnessInForce) {
  builder.WriteTo("Data");
  ASSERT_TRUE(Start());
  Hold(test::kDecideKey);
  for (const int green : {255, 128}) {
    RunFrames(1);
    varur::SetBrightnessColor(255, green, 255);  // As a picture's colour leaves it when its file cannot be read.
    ShowErrorWindow("dimmed");
    // The dimming and the blend each round on their own.
    const int band = 50 * green * 240 / (255 * 255);
    EXPECT_LE(test::ColorDistance(test::ReadDrawTarget().At(639, 192), band << 8), 3) << green;
    // The brightness left behind by the failed picture must not survive the error window, or later
    // drawing would be dimmed too.
    EXPECT_EQ(varur::GetBrightnessColor().green, 255) << green;
  }
}

TEST_F(Program, APlaybackThatRunsOutDuringAnErrorStillEnds) {
  builder.WriteTo("Data");
  ASSERT_TRUE(Start());
  InputReplay& replay = Game().session.replay;
  // An empty recording has run out as soon as it is asked for input.
  replay.StartPlayback({});
  Hold(test::kDecideKey);  // Dismisses the replay's own message.
  int waits = 0;
  clock.onWait = [&] {
    // A way out for a wait that would never end: after 100 waits the window closes, and RunFrames
    // then returns false and fails the test instead of hanging it.
    if (++waits == 100) test::CloseWindow();
  };

  ShowErrorWindow("dismissed with the mouse when it was recorded");
  EXPECT_TRUE(RunFrames(1));
  EXPECT_FALSE(replay.Playing());
  clock.onWait = nullptr;
}

TEST_F(Program, ClosingTheWindowDuringAnErrorEndsTheProgram) {
  builder.WriteTo("Data");
  ASSERT_TRUE(Start());
  // No key is held here, so it is the closed window alone that lets the first error return. The
  // second error finds the program already ending and is not even logged.
  test::CloseWindow();
  ShowErrorWindow("first");
  ShowErrorWindow("second");
  EXPECT_FALSE(RunFrames(1));
  EXPECT_THAT(ErrorLog(), AllOf(HasSubstr("first"), Not(HasSubstr("second"))));
}

}  // namespace
}  // namespace kest
