// What the player is told when a game cannot go on.
#include <gmock/gmock.h>

#include "runtime/data/data_file.h"
#include "sample/sample_game.h"
#include "support/event_script/event_script.h"
#include "support/harness/win/dialog_watch.h"
#include "support/installed_game/win/installed_game.h"

namespace test {
namespace {

using namespace script;
using testing::HasSubstr;

// Gives one map of 20 by 15 with an event at (1, 1). Its trigger is automatic, so the script runs
// without any key from the player.
GameBuilder GameThatRuns(const Script& script) {
  GameBuilder game;
  AddEvent(game.AddMap({20, 15}), {1, 1}, {{.trigger = kest::Trigger::kAutomatic, .commands = script}});
  return game;
}

// Keeps the first half of the bytes, so 101 become 50 and the beginning of the file stays as it
// was. The file must already be there, hence each call comes after Install.
void Damage(const std::filesystem::path& file) {
  std::vector<std::byte> bytes = ReadBytes(file);
  bytes.resize(bytes.size() / 2);
  WriteBytes(file, bytes);
}

// The message of a start that must fail.
std::string RefusalOf(InstalledGame& game) {
  // Set up before the launch, so that the watch is in place whenever the box appears.
  ExpectDialog dialog;
  game.Launch();
  const std::string text = dialog.Text();
  // A wrong exit code is noted without leaving the function, so the caller still gets the text to
  // check.
  EXPECT_EQ(game.Process().ExitCode(), 1);
  return text;
}

// Waits for text in the error log first and only then looks at the screen. The mask keeps red and
// blue, which must both be zero while the pixel is not: 0x00C000 passes, black and white do not.
bool ShowsErrorBand(InstalledGame& game) {
  return WaitUntil([&] {
    if (game.ErrorLog().empty()) return false;
    const std::uint32_t pixel = game.Look("error").At(635, 285);
    return (pixel & 0xFF00FF) == 0 && pixel != 0;
  });
}

// Nothing is installed here, so the start finds no data. The settings are read before it and
// compared whole.
TEST(Failure, MissingDataIsNamedAndTheSettingsAreLeftAlone) {
  InstalledGame game;
  const std::string settings = game.Read("Game.ini");
  EXPECT_THAT(RefusalOf(game), HasSubstr("Data"));
  EXPECT_EQ(game.Read("Game.ini"), settings);
}

// The title's picture is shown by the title map, whose first frames would otherwise wait for it for ever.
TEST(Failure, ACutPictureIsNamedAndTheGameGoesOn) {
  InstalledGame game;
  game.Install(sample::DescribeGame());
  Damage(game.Folder() / "Data/Backdrops/headland.png");
  game.Launch();
  ASSERT_TRUE(ShowsErrorBand(game));
  EXPECT_THAT(game.ErrorLog(), HasSubstr("Backdrops/headland.png"));
  // An exit code of 0 tells an ordinary close from a refused start, which ends with 1.
  EXPECT_EQ(game.Close(), 0);
}

// Played with the defaults, the game would have no title, and its saves would count as another game's.
TEST(Failure, ADamagedBasicDataStopsTheStartAndTheSavesAreLeftAlone) {
  InstalledGame game;
  game.Install(sample::DescribeGame());
  WriteText(game.Folder() / "Save/SaveData01.sav", "a save");
  const std::string settings = game.Read("Game.ini");
  Damage(game.Folder() / "Data/BasicData/Game.dat");
  EXPECT_THAT(RefusalOf(game), HasSubstr("Game.dat is corrupted"));
  EXPECT_EQ(game.Read("Save/SaveData01.sav"), "a save");
  EXPECT_EQ(game.Read("Game.ini"), settings);
}

// The word "damaged" sets this message apart from the one for a wrong key, which is about the same
// file.
TEST(Failure, ACutArchiveIsNamedAsDamaged) {
  InstalledGame game;
  game.Install(sample::DescribeGame(), Packing::kArchive);
  Damage(game.Folder() / "Data.kest");
  const std::string text = RefusalOf(game);
  EXPECT_THAT(text, HasSubstr("Data.kest"));
  EXPECT_THAT(text, HasSubstr("damaged"));
}

// The archive stays whole, and the key file is properly encoded but holds another key, so only the
// mismatch can stop the start.
TEST(Failure, AnArchiveUnderAnotherKeyIsNamed) {
  InstalledGame game;
  game.Install(sample::DescribeGame(), Packing::kArchive);
  WriteBytes(game.Folder() / "ArchiveKey.dat",
             kest::EncodeDataFile(kest::FileKind::kArchiveKey, std::string("another game's key")));
  const std::string text = RefusalOf(game);
  EXPECT_THAT(text, HasSubstr("Data.kest"));
  EXPECT_THAT(text, HasSubstr("key"));
}

// The box comes up over the start-up window, and the game must have its window and the keyboard back afterwards.
TEST(Failure, AMissingMidiLibraryIsToldAndTheGamePlaysWithoutIt) {
  InstalledGame game;
  GameBuilder builder = GameThatRuns(Wait(1));
  builder.basic.useMidi = true;
  game.Install(builder);
  ExpectDialog dialog;
  game.Start();
  EXPECT_THAT(dialog.Text(), HasSubstr("GuruGuruSMF4.dll"));
  EXPECT_EQ(game.Close(), 0);
}

// Without an installed game, the 200 letters are all the data there is.
TEST(Failure, AFileThatIsNoArchiveIsNamed) {
  InstalledGame game;
  WriteText(game.Folder() / "Data.kest", std::string(200, 'x'));
  EXPECT_THAT(RefusalOf(game), HasSubstr("Data.kest"));
}

TEST(Failure, ADamagedDatabaseIsNamed) {
  InstalledGame game;
  game.Install(GameThatRuns(Wait(1)));
  Damage(game.Folder() / "Data/BasicData/SysDataBase.dat");
  EXPECT_THAT(RefusalOf(game), HasSubstr("SysDataBase.dat"));
}

// GameThatRuns adds a single map, and Map0.mps is its file.
TEST(Failure, ADamagedMapIsNamed) {
  InstalledGame game;
  game.Install(GameThatRuns(Wait(1)));
  Damage(game.Folder() / "Data/MapData/Map0.mps");
  EXPECT_THAT(RefusalOf(game), HasSubstr("Map0.mps"));
}

// The jump goes straight back to its label with no wait between, so the script never ends by
// itself.
TEST(Failure, AnEndlessEventIsReportedAndTheWindowStillCloses) {
  InstalledGame game;
  game.Install(GameThatRuns({Label("again"), Jump("again")}));
  game.Launch();
  ASSERT_TRUE(ShowsErrorBand(game));
  EXPECT_THAT(game.ErrorLog(), HasSubstr("5 000 000"));
  EXPECT_THAT(game.ErrorLog(), HasSubstr("MapEv 0"));
  EXPECT_EQ(game.Close(), 0);
}

// EndGame comes after the load, so the program ends by itself only if the script goes on past the
// bad save. The old bytes must then be found unchanged under the new name.
TEST(Failure, ADamagedSaveIsSetAsideAndTheGameGoesOn) {
  InstalledGame game;
  game.Install(GameThatRuns({Load(0), EndGame()}));
  WriteText(game.Folder() / "Save/SaveData00.sav", "not a save");
  game.Launch();
  ASSERT_TRUE(ShowsErrorBand(game));
  EXPECT_THAT(game.ErrorLog(), HasSubstr("SaveData00.sav"));
  EXPECT_TRUE(game.HoldUntil("z", [&] { return !game.Process().Running(); }));
  EXPECT_EQ(game.Read("Save/SaveData00.sav.broken"), "not a save");
}

}  // namespace
}  // namespace test
