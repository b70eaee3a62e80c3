/*
 * Checks reads, writes, resizing and row names on small databases built in memory. The fixture
 * holds one type with a number and a text item and a single row; calls take type, row and item in
 * that order. Failed accesses return a marker value or false, and the recorder shows which of them
 * also open an error window.
 */
#include "runtime/data/database.h"

#include <gmock/gmock.h>

#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

using enum DatabaseKind;
using testing::HasSubstr;

class DatabaseTest : public testing::Test {
 protected:
  // The expected messages are English, and the language is process-wide, so it is set before each
  // test.
  DatabaseTest() { SetMessageLanguage(Language::kEnglish); }

  test::ScopedProcessState process;
  test::ErrorRecorder errors;
  Database items = *Database::From(kUser, {{"Items", {{"price", false}, {"label", true}}}}, {{{"herb", {30, "Herb"}}}});
};

TEST_F(DatabaseTest, ReportsWhatIsNotThere) {
  EXPECT_EQ(items.GetInt(1, 0, 0), 0);
  EXPECT_EQ(items.GetString(0, -1, 1), kErrorText);
  EXPECT_FALSE(items.SetInt(0, 0, 2, 5));
  // Each of the three failed calls adds one window, in call order, which is what the indices below
  // rely on.
  ASSERT_EQ(errors.windows.size(), 3u);
  EXPECT_EQ(errors.windows[0].message, "[User DB] ERROR: Non-existant Type Number  1 is being read.");
  EXPECT_THAT(errors.windows[1].message, HasSubstr("-1"));
  EXPECT_EQ(errors.windows[2].extra, "[User DB]Type  0 Data Number  0 Item  2(Max 2type)");
  EXPECT_EQ(items.GetRowCount(1), -1);
  EXPECT_EQ(items.GetTypeName(1), "X NoData");
}

TEST_F(DatabaseTest, KeepsEachCellToItsKind) {
  // Reading a number as text gives the error text without a report, whereas writing the wrong kind
  // reports and leaves the cell as it was.
  EXPECT_EQ(items.GetString(0, 0, 0), kErrorText);
  EXPECT_EQ(errors.Text(), "");
  EXPECT_FALSE(items.SetString(0, 0, 0, "free"));
  EXPECT_FALSE(items.SetInt(0, 0, 1, 1));
  EXPECT_EQ(errors.windows.size(), 2u);
  EXPECT_EQ(items.GetInt(0, 0, 0), 30);
}

TEST_F(DatabaseTest, GrowsWithBlankRowsWithinBounds) {
  ASSERT_TRUE(items.SetRowCount(0, 3));
  EXPECT_EQ(items.GetString(0, 2, 1), "");
  EXPECT_TRUE(items.SetInt(0, 2, 0, 8));
  // The huge size is tried only after -1 has been refused; neither changes the row count.
  EXPECT_FALSE(items.SetRowCount(0, -1) || items.SetRowCount(0, 2'000'000'000));
  EXPECT_EQ(items.GetRowCount(0), 3);
}

TEST_F(DatabaseTest, RowNamesFollowTheirSource) {
  using Source = RowNameSource::Kind;
  const DatabaseTypeData rows = {{"own", {"first text"}}, {"second", {""}}};
  const auto type = [](RowNameSource source) { return DatabaseTypeDef{"", {{"", true}}, source}; };
  Databases all{.user = items};
  // Type 0 takes names from its first text, type 1 borrows those of the user type, and type 2
  // refers to itself, which ends in the loop text. The user type has only row 0, so row 1 of type
  // 1 finds no name.
  all.changeable = *Database::From(
      kChangeable,
      {type({Source::kFirstText}), type({Source::kOtherType, kUser, 0}), type({Source::kOtherType, kChangeable, 2})},
      {rows, rows, rows});

  EXPECT_EQ(all.GetRowName(kChangeable, 0, 0), "first text");
  EXPECT_EQ(all.GetRowName(kChangeable, 1, 0), "herb");
  EXPECT_EQ(all.GetRowName(kChangeable, 1, 1), "X NoData");
  EXPECT_EQ(all.GetRowName(kChangeable, 2, 0), "X LoopError");
}

}  // namespace
}  // namespace kest
