/*
 * Writes and reads variables by number and checks which storage a number reaches. The number
 * itself encodes the place: 1'000'031 is variable 1 of map event 3, 15'001'206 is variable 6 of
 * common event 12, and 1'101'000'100 is type 1, row 1, item 0 of the changeable database. A
 * VariableScope says whose own variables are meant when the number does not name the owner. The
 * constructor gives the user and changeable databases two types of two rows, each with a number
 * and a text, and both maps an event with id 3.
 */
#include <set>

#include "world_fixture.h"

namespace kest {
namespace {

class Variables : public WorldTest {
 protected:
  Variables() {
    game.system.push_back({{"Spare", {}}, DatabaseTypeData(3)});
    const test::Table table = {{"", {test::NumberItem(""), test::TextItem("")}}, {{"", {0, ""}}, {"", {0, ""}}}};
    game.user = game.changeable = {table, table};
    for (int map = 0; map < 2; ++map) game.AddMap({9, 9}).events.push_back({.id = 3});
  }

  static constexpr VariableScope kScope = {.mapId = 0, .mapEventId = 3, .commonEventId = 12};
};

TEST_F(Variables, EveryRangeHasStorageOfItsOwn) {
  const VariableId numbers[] = {1'000'031,  1'000'041,     2'000'001,     2'100'001,    5'000'034,
                                5'500'004,  5'500'054,     9'000'001,     15'001'201,   15'001'210,
                                15'001'301, 1'001'000'100, 1'101'000'100, 1'307'000'001};
  const VariableId texts[] = {3'000'001, 5'000'039, 9'900'001, 15'001'205, 15'001'209, 15'001'305, 1'101'000'101};
  auto& play = Play();
  // All are written before any is read, so two numbers sharing storage would show as an
  // overwritten value.
  for (int n = 0; const VariableId id : numbers) SetVariableNumber(play.context, id, ++n);
  for (const VariableId id : texts) SetVariableString(play.context, id, std::to_string(id));

  for (int n = 0; const VariableId id : numbers) EXPECT_EQ(GetVariableNumber(play.context, id), ++n) << id;
  for (const VariableId id : texts) EXPECT_EQ(GetVariableString(play.context, id), std::to_string(id));
  EXPECT_EQ(errors.Text(), "");
  // 1'101'000'100 is the 13th number in the list.
  EXPECT_EQ(play.data.databases.changeable.GetInt(1, 1, 0), 13);
  EXPECT_EQ(Player().followers[4].height, 7);
  // This number lies below the variable ranges and stands for itself.
  EXPECT_EQ(GetVariableNumber(play.context, 999'999), 999'999);
  EXPECT_EQ(GetVariableString(play.context, 1'001'000'100), kErrorText);
}

TEST_F(Variables, SelfVariablesBelongToTheirEventAndItsMap) {
  auto& play = Play();
  SetVariableNumber(play.context, variable_id::OwnMapSelf(1), 5, kScope);
  SetVariableString(play.context, variable_id::OwnCommonSelf(6), "six", kScope);
  SetVariableNumber(play.context, variable_id::OwnField(CharacterField::kTileX), 4, kScope);
  EXPECT_EQ(GetVariableNumber(play.context, 1'000'031), 5);
  EXPECT_EQ(GetVariableString(play.context, 15'001'206), "six");
  EXPECT_EQ(Event(0).position.x, 8);

  play.Transfer(1, {0, 0});
  // Without a scope the number means event 3 of the current map, now map 1; kScope still points to
  // map 0.
  EXPECT_EQ(GetVariableNumber(play.context, 1'000'031), 0);
  EXPECT_EQ(GetVariableNumber(play.context, 1'000'031, kScope), 5);
}

TEST_F(Variables, RandomNumbersCoverTheirRangeExactly) {
  auto& play = Play();
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) seen.insert(GetVariableNumber(play.context, variable_id::Random(2)));
  EXPECT_THAT(seen, testing::ElementsAre(0, 1, 2));
}

TEST_F(Variables, EachWrongUseIsReportedOnce) {
  auto& play = Play();
  // Emptying the list at each check keeps a report from counting twice.
  const auto expectOneReport = [&](VariableId id) { EXPECT_EQ(std::exchange(errors.windows, {}).size(), 1u) << id; };
  // Among these, 1'000'000'001 is a text item and 1'000'000'200 is row 2 of a table that ends at
  // row 1.
  for (const VariableId id : {1'400'000, 1'500'000, 1'600'000, 2'000'100, 2'100'003, 2'200'000, 3'000'000, 5'000'000,
                              5'500'060, 15'000'005, 1'000'000'001, 1'000'000'200, 1'200'000'000, 2'147'483'647}) {
    SetVariableNumber(play.context, id, 1);
    expectOneReport(id);
    EXPECT_EQ(GetVariableNumber(play.context, id), 0);
    expectOneReport(id);
  }
  for (const VariableId id : {7, 1'599'999, 2'000'000, 3'000'100, 4'000'001, 15'000'004, 1'000'000'000}) {
    SetVariableString(play.context, id, "text");
    expectOneReport(id);
  }
}

}  // namespace
}  // namespace kest
