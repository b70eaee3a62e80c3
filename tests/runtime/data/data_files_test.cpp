/*
 * Writes a small game to disk, damages or rearranges its files, and checks what the loaders return
 * and report. The fixture describes the game in memory; a test may alter that description before
 * WriteTo or Pack turns it into files, and the loaders then fill the shared GameData. Errors are
 * collected by a recorder that keeps message boxes and error windows apart, so tests can count
 * them. Paths are relative, and the archive settings and message language are process-wide.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

#include "media/base/scope_exit.h"
#include "media/io/archives.h"
#include "runtime/data/data_file.h"
#include "support/game_builder/game_builder.h"
#include "support/harness/files.h"
#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

using testing::HasSubstr;
using IfMissing = BasicData::IfMissing;

constexpr std::string_view kBasicFile = "Data/BasicData/Game.dat";

// Members are built in the order declared and destroyed in reverse, so the scratch folder is there
// before everything else and goes last.
class DataFiles : public testing::Test {
 protected:
  DataFiles() {
    game.basic.title = "旅";
    game.basic.letterNarrowing = -2;
    game.basic.playerPace = 1;
    game.user.push_back({{"Items", {test::TextItem("name"), test::NumberItem("price")}}, {{"", {"Herb", 30}}}});
    game.tileSets[0].images[3] = "water.png";
    game.AddCommonEvent({.name = "twice"});
    // The second event repeats the name on purpose: it shows which of two equal names a search
    // finds.
    game.AddCommonEvent({.name = "twice", .commands = ShareCommands({{{101, 7}, 2, {"hello"}, MoveRoute{}}})});
    MapData& map = game.AddMap({"..a", "..."}, {{'a', {4, 204321}}});
    map.header.music = MapSound{"town.ogg", 80};
    test::AddEvent(map, {2, 1}, {{.graphic = "cat.png", .route = {.commands = {{MoveCode::kJump, 1, -1}}}}});
  }

  // The chain stops at the first loader that fails, so one damaged file leads to one report. The
  // map comes last because its number is turned into a file name through the databases loaded
  // before it.
  bool LoadEverything() {
    return data.basic.Load(kBasicFile, IfMissing::kReport) && LoadDatabases(data.databases) &&
           LoadCommonEvents(data.commonEvents) && LoadTileSets(data.tileSets) && LoadMap(data, 0);
  }

  test::ScratchFolder folder;
  test::ScopedProcessState process{{.runtimeVersion = 305}};
  test::ErrorRecorder errors;
  test::GameBuilder game;
  GameData data;
};

TEST_F(DataFiles, ReadBackWhatWasWritten) {
  game.WriteTo("Data");
  ASSERT_TRUE(LoadEverything()) << errors.Text();
  EXPECT_EQ(errors.Text(), "");

  EXPECT_EQ(data.basic.title, "旅");
  EXPECT_EQ(data.basic.letterNarrowing, -2);
  // This value does not come back as it was set: the fixture gives 1 and the loaded data holds 4.
  EXPECT_EQ(data.basic.playerPace, 4);
  EXPECT_EQ(data.databases.user.GetString(0, 0, 0), "Herb");
  EXPECT_EQ(data.databases.system.GetRowCount(system_type::kSoundEffects), 10);
  EXPECT_EQ(data.tileSets[0].images[3], "water.png");

  const CommonEvent* later = data.commonEvents.FindByName("twice");
  // Of two events with the same name the search gives the later one, number 1.
  ASSERT_EQ(later, data.commonEvents.Find(1));
  const EventCommand& command = later->commands->commands.at(0);
  EXPECT_THAT(command.numbers, testing::ElementsAre(101, 7));
  EXPECT_TRUE(command.indent == 2 && command.strings.at(0) == "hello" && command.route);

  const MapData map = *LoadMap(data, 0);
  // Indices are layer, column, row. The letter a stands in column 2 of row 0, and its second
  // number lands on layer 1; the layer above, for which no number was given, reads as empty.
  EXPECT_EQ(map.layers.At(1, 2, 0), 204321);
  EXPECT_EQ(map.layers.At(2, 2, 0), kEmptyTile);
  EXPECT_TRUE(map.header.music->volume == 80 && !map.header.backgroundSound);
  EXPECT_EQ(map.events.at(0).pages.at(0).route.commands.at(0).b, -1);
}

TEST_F(DataFiles, AreNamedWhenMissingCutOffOversizedOrNewer) {
  using Path = std::filesystem::path;
  const std::function<void(const Path&)> faults[] = {
      [](const Path& path) { std::filesystem::remove(path); },
      [](const Path& path) { std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1); },
      [](const Path& path) { std::filesystem::resize_file(path, kMaxDataFileSize + 1); },
      [](const Path& path) {
        // Byte 6 holds the layout version, so one more than the current one makes the file look
        // newer than the loader knows.
        auto bytes = test::ReadBytes(path);
        bytes[6] = std::byte{kLayoutVersion + 1};
        test::WriteBytes(path, bytes);
      },
  };
  game.WriteTo("Data");
  // Every file of the game suffers every fault in turn. The original bytes are written back after
  // each, so a report can only concern the file named in the current round.
  for (const auto& [name, bytes] : game.Build()) {
    const Path path = Path("Data") / name;
    for (const auto& inflict : faults) {
      errors.boxes.clear();
      inflict(path);
      EXPECT_FALSE(LoadEverything()) << name;
      ASSERT_EQ(errors.boxes.size(), 1u) << name;
      EXPECT_THAT(errors.boxes[0].text, HasSubstr(path.filename().string()));
      test::WriteBytes(path, bytes);
    }
  }
}

TEST_F(DataFiles, RefuseRecordsThatContradictEachOther) {
  // The map now points to tile set 1, while the fixture fills in only tile set 0. Each file is
  // sound by itself; the contradiction appears when the map is checked against the loaded tile
  // sets.
  game.maps[0].header.tileSet = 1;
  game.WriteTo("Data");
  EXPECT_FALSE(LoadEverything());
  EXPECT_THAT(errors.Text(), HasSubstr("Map0.mps is corrupted"));

  // The user type declares a text and then a number, and this row supplies them the other way
  // round.
  const std::vector<DatabaseTypeData> swappedCells = {{{"", {30, "Herb"}}}};
  test::WriteBytes("Data/BasicData/DataBase.dat", EncodeDataFile(FileKind::kDatabaseRows, swappedCells));
  EXPECT_FALSE(LoadDatabases(data.databases));
  // A refused load leaves the previous contents in place: 30 comes from the databases read by
  // LoadEverything, which had finished before the map failed.
  EXPECT_EQ(data.databases.user.GetInt(0, 0, 1), 30);
}

TEST_F(DataFiles, MapNumbersNeedANameInsideTheGame) {
  // The row exists but its path climbs out of the game folder, which gives an error window. The
  // next number has no row at all and gives a message box instead.
  const int escaping = game.system[system_type::kMaps].AddRow({"../../outside.mps"});
  game.WriteTo("Data");
  ASSERT_TRUE(LoadEverything());
  EXPECT_FALSE(LoadMap(data, escaping));
  EXPECT_EQ(errors.windows.size(), 1u);
  EXPECT_FALSE(LoadMap(data, escaping + 1));
  EXPECT_EQ(errors.boxes.back().title, GetMessageText("マップ移動エラー"));
}

TEST_F(DataFiles, OneCommonEventLoadsFromItsOwnFile) {
  test::WriteBytes("Data/a.common", EncodeDataFile(FileKind::kCommonEvent, CommonEvent{.id = 9, .name = "extra"}));
  // The name is given without the Data folder, which the loader adds itself.
  EXPECT_EQ(LoadCommonFile("a.common")->name, "extra");
}

TEST_F(DataFiles, BasicDataChoosesTheLanguageOfItsOwnLegacyTexts) {
  game.basic.language = 102;
  // These two bytes are one Hangul syllable in the Korean legacy encoding and are not valid UTF-8,
  // so the title reads correctly only if the file's own language picks the decoder.
  game.basic.title = "\xB0\xA1";
  auto file = EncodeDataFile(FileKind::kBasicData, game.basic);
  file[5] = std::byte{0};  // The mark of UTF-8, which counts in the sum.
  // The sum is a 32-bit little-endian number at offset 12. Clearing the mark lowered the total by
  // 1, so the stored sum must drop by 1 too, or the file would be refused as damaged.
  varur::StoreLittleEndian(&file[12], varur::LoadLittleEndian<std::uint32_t>(&file[12]) - 1);
  test::WriteBytes(kBasicFile, file);
  SetMessageLanguage(Language::kJapanese);

  ASSERT_TRUE(data.basic.Load(kBasicFile, IfMissing::kReport));
  EXPECT_EQ(data.basic.title, "가");
  // Loading also switches the messages: Japanese was set just before, and language 102 turns them
  // to English.
  EXPECT_EQ(MessageLanguage(), Language::kEnglish);
}

TEST_F(DataFiles, BasicDataSpeaksOnlyWhenAsked) {
  EXPECT_FALSE(data.basic.Load(kBasicFile, IfMissing::kStaySilent));
  // Data version 310 is above the runtime version 305 set in the fixture. That is a warning, not a
  // failure: the load succeeds either way, and only kReport puts it into words.
  game.basic.dataVersion = 310;
  game.WriteTo("Data");
  EXPECT_TRUE(data.basic.Load(kBasicFile, IfMissing::kStaySilent));
  EXPECT_EQ(errors.Text(), "");

  EXPECT_TRUE(data.basic.Load(kBasicFile, IfMissing::kReport));
  EXPECT_THAT(errors.Text(), HasSubstr("3.10\r\nEngine.exe version : 3.05"));
}

TEST_F(DataFiles, LoadFromAnArchive) {
  // The archive layer and its settings outlive the fixture, so they are reset on every way out of
  // the test.
  const varur::ScopeExit restore([] {
    varur::TermArchiveLayer();
    varur::SetArchiveFileExtension("");
    varur::SetArchiveKeyText(std::nullopt);
  });
  // WriteTo is not called here, so there are no loose files and whatever loads must come from the
  // archive.
  test::WriteBytes("Data.kest", game.Pack(ArchiveProbe::kKindB));
  varur::SetArchiveFileExtension("kest");
  if (const auto key = BuiltInArchiveKey(ArchiveProbe::kKindB); !key.empty()) varur::SetArchiveKeyText(key);
  EXPECT_TRUE(LoadEverything()) << errors.Text();
}

TEST_F(DataFiles, ArchivesAreToldApart) {
  EXPECT_EQ(ProbeArchiveVersion("Data.kest"), ArchiveProbe::kNothing);
  std::filesystem::create_directory("Data");
  EXPECT_EQ(ProbeArchiveVersion("Data.kest"), ArchiveProbe::kFolder);

  // The Data folder made above still exists, so these results also show that an archive file takes
  // precedence over the folder.
  const auto probe = [](std::span<const std::byte> file) {
    test::WriteBytes("Data.kest", file);
    return ProbeArchiveVersion("Data.kest");
  };
  for (const auto kind : {ArchiveProbe::kKindA, ArchiveProbe::kKindB, ArchiveProbe::kKindC}) {
    EXPECT_EQ(probe(game.Pack(kind)), kind);
  }
  std::vector<std::byte> file = game.Pack();
  EXPECT_EQ(probe(std::span(file).first(63)), ArchiveProbe::kNotAnArchive);
  // The damage adds up, since the same bytes are altered in each round. Each result therefore
  // outranks the one before it: byte 0 is judged before byte 2, and byte 2 before byte 63.
  for (const auto& [offset, result] :
       {std::pair{63, ArchiveProbe::kUnknownVersion}, {2, ArchiveProbe::kTooOld}, {0, ArchiveProbe::kNotAnArchive}}) {
    file[offset] = std::byte{6};
    EXPECT_EQ(probe(file), result);
  }
}

TEST_F(DataFiles, AGameMayBringItsOwnArchiveKey) {
  EXPECT_EQ(FindGameArchive("Data/"), "");
  test::WriteBytes("Data/ArchiveKey.dat", EncodeDataFile(FileKind::kArchiveKey, std::string("open sesame")));
  EXPECT_EQ(FindGameArchive("Data/"), "open sesame");
}

}  // namespace
}  // namespace kest
