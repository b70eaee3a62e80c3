/*
 * Runs string, database and CSV commands through an event stage and checks the variables, files
 * and errors they leave. Commands are built as scripts, a stage runs them in order, and results
 * are read back from its variables. TakeErrors fetches the reports of the commands run so far.
 * Commands that fail are checked for side effects too: files, rows and target variables must be as
 * the rules say.
 */
#include <filesystem>

#include "events.h"

namespace kest {
namespace {

using enum CommandCode;
using enum DatabaseKind;

Script WriteFile(std::string name, std::string text) {
  return Command(kString, {StringOperation::kWriteFile}, {name, text});
}
Script ReadFile(std::string name) { return Command(kString, {StringOperation::kReadFile, kText}, {name}); }

TEST(StringCommand, ReplacesAroundControlCodesAndStopsGrowing) {
  EventStage stage;
  // Inserted text is not searched again, or replacing a with aa would never end, and the control
  // code passes through untouched. The width of the control code is 6, one for each of its
  // characters.
  stage.Run({SetText(kText, "a\\c[1]aあ"), Command(kString, {StringOperation::kReplace, kText}, {"a", "aa"}),
             IfText(kText, TextComparison::kEqual, "aa\\c[1]aaあ", Set(kA, 1)),
             Command(kVariablePlus, {VariablePlusOperation::kTextWidth, kB}, {"\\s[0]"})});
  EXPECT_EQ(stage.Number(kA), 1);
  EXPECT_EQ(stage.Number(kB), 6);

  const Script grow = Command(kString, {StringOperation::kReplace, kText}, {"x", std::string(3000, 'x')});
  // The first run turns one x into 3000. The second would need 3000 x 3000 = 9,000,000 characters,
  // so it is refused and the text keeps its earlier length.
  stage.Run({SetText(kText, "x"), grow, grow});
  EXPECT_THAT(TakeErrors(stage), HasSubstr("too long"));
  EXPECT_EQ(stage.Text(kText).size(), 3000u);
}

TEST(StringCommand, WritesAndReadsFiles) {
  EventStage stage;
  stage.Run({WriteFile("notes/日記.txt", "one\ntwo"), ReadFile("notes/日記.txt"),
             Command(kString, {StringOperation::kReadBase64, kOtherText}, {"notes/日記.txt"})});
  EXPECT_EQ(stage.Text(kText), "one\ntwo");
  // The Base64 text shows the raw bytes: one, CR, LF, two. Line ends are thus widened on writing
  // and narrowed again by the ordinary read.
  EXPECT_EQ(stage.Text(kOtherText), "b25lDQp0d28=");

  // These bytes are the letter あ in Shift_JIS and not valid UTF-8, so reading has to fall back to
  // the older encoding.
  test::WriteText("old.txt", "\x82\xA0");
  stage.Run(ReadFile("old.txt"));
  EXPECT_EQ(stage.Text(kText), "あ");
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(StringCommand, RefusesFilesThatAreNotTheGamesToTouch) {
  EventStage stage;
  const std::string basicData = test::ReadText("Data/BasicData/Game.dat");
  // Extensions are compared without regard to case, and Windows drops trailing dots and spaces, so
  // the fourth name would end up as run.bat.
  for (const char* name : {"../x.txt", "C:/x.txt", "Engine.EXE", "run.bat. ", "x.dll", "Data/BasicData/Game.dat", ""}) {
    stage.Run(WriteFile(name, "x"));
    EXPECT_NE(TakeErrors(stage), "") << name;
  }
  EXPECT_EQ(test::ReadText("Data/BasicData/Game.dat"), basicData);
  // The single entry is the Data folder, so none of the refused names left a file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);

  for (const char* name : {"../x.txt", "missing.txt"}) {
    // The variable is emptied first, so the error text can only come from the failed read.
    stage.Run({SetText(kText, ""), ReadFile(name)});
    EXPECT_THAT(TakeErrors(stage), HasSubstr(name));
    EXPECT_EQ(stage.Text(kText), "<<ERROR>>");
  }
}

TEST(DatabaseCommand, ReadsAndWritesComputedPlaces) {
  EventStage stage;
  // The row is given through kA, which holds 2, the last of the three rows just made. Row 1 lends
  // its name, Pear, as the text written there.
  stage.Run({Set(kA, 2), Command(kDatabase, {DatabaseOperation::kSetRowCount, 0, 3}),
             Command(kDatabase, {DatabaseOperation::kWrite, 0, kA, 0, 77}),
             Command(kDatabase, {DatabaseOperation::kRowName, kText, kChangeable, 0, 1}),
             Command(kDatabase, {DatabaseOperation::kWrite, 0, kA, 1, kText}),
             Command(kDatabase, {DatabaseOperation::kRead, kB, kChangeable, 0, kA, 0}),
             Command(kDatabase, {DatabaseOperation::kRead, kOtherText, kChangeable, 0, kA, 1}),
             Command(kDatabase, {DatabaseOperation::kRowCount, kC, kChangeable, 0})});
  EXPECT_EQ(stage.Number(kB), 77);
  EXPECT_EQ(stage.Text(kOtherText), "Pear");
  EXPECT_EQ(stage.Number(kC), 3);
  EXPECT_EQ(TakeErrors(stage), "");

  stage.Run(Command(kDatabase, {DatabaseOperation::kRead, kB, kChangeable, 0, 3, 0}));
  EXPECT_THAT(TakeErrors(stage), HasSubstr("no Data Number 3"));
  // A failed read leaves its target variable alone, unlike a failed file read.
  EXPECT_EQ(stage.Number(kB), 77);
}

TEST(DatabaseCsv, GoesOutAndBackAndRefusesWhatDoesNotFit) {
  const Script import = Command(kDatabaseCsv, {CsvOperation::kImport, 0}, {"items.csv"});
  const VariableId note = variable_id::Cell(kChangeable, 0, 1, 1);
  EventStage stage;
  stage.Run({Command(kDatabase, {DatabaseOperation::kWriteText, 0, 1, 1}, {"say \"a,b\"\nc"}),
             Command(kDatabaseCsv, {CsvOperation::kExport, kChangeable, 0}, {"items.csv"}),
             Command(kDatabase, {DatabaseOperation::kSetRowCount, 0, 0}), import});
  // The row name comes before its cells. A quote inside a text is doubled and its line break
  // becomes CR LF; the import reverses both.
  EXPECT_EQ(test::ReadText("items.csv"),
            "\"Items\",\"Price\",\"Note\"\r\n\"Apple\",5,\"red\"\r\n\"Pear\",8,\"say \"\"a,b\"\"\r\nc\"\r\n");
  EXPECT_EQ(stage.Text(note), "say \"a,b\"\nc");

  // In turn: no header, a missing cell, letters in a number, an unclosed quote and a number beyond
  // 32 bits. Several begin with a valid row, so the unchanged note shows that nothing is stored
  // until the whole file fits.
  for (const char* text : {"", "h\na,1,x\nb,2", "h\na,1,x\nb,2x,y", "h\na,1,x\nb,2,\"y", "h\na,99999999999,x"}) {
    test::WriteText("items.csv", text);
    stage.Run(import);
    EXPECT_THAT(TakeErrors(stage), HasSubstr("does not match")) << text;
    EXPECT_EQ(stage.Text(note), "say \"a,b\"\nc");
  }
}

}  // namespace
}  // namespace kest
