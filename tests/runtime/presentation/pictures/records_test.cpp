/*
 * Checks the container that keeps pictures sorted by number in pages of 32. Records are added out
 * of order, walked both ways, looked up and removed, and the walks are compared with sorted lists.
 * The tests also pin down that a record keeps its address while others around it go.
 */
#include "runtime/presentation/pictures/picture_records.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace kest {
namespace {

std::vector<int> Forward(const PictureRecords& records) {
  std::vector<int> numbers;
  for (const Picture& picture : records) numbers.push_back(picture.number);
  return numbers;
}

std::vector<int> Backward(PictureRecords& records) {
  std::vector<int> numbers;
  // The iterator steps back before it is read, because end() holds no record.
  for (auto at = records.end(); at != records.begin();) numbers.push_back((--at)->number);
  return numbers;
}

// Numbers either side of zero, at the edges of the range, and near and far apart.
const std::vector<int> kShown = {100000, -1, INT_MIN, 31, 0, 32, -100000, INT_MAX, 33, -33, 5};
const std::vector<int> kInOrder = {INT_MIN, -100000, -33, -1, 0, 5, 31, 32, 33, 100000, INT_MAX};

TEST(PictureRecords, GoThroughTheirNumbersInOrderEitherWay) {
  PictureRecords records;
  // The pattern marks each record with its own number, so a lookup that finds the wrong one shows
  // up. Halving cuts toward zero: -33 gives -16.
  for (const int number : kShown) records.FindOrAdd(number).pattern = number / 2;
  EXPECT_EQ(records.size(), kInOrder.size());
  EXPECT_EQ(Forward(records), kInOrder);
  EXPECT_EQ(Backward(records), std::vector<int>(kInOrder.rbegin(), kInOrder.rend()));
  // No record has the number -32, so the next higher one is found.
  EXPECT_EQ(records.LowerBound(-32)->number, -1);
  EXPECT_EQ(records.LowerBound(6)->number, 31);
  EXPECT_EQ(records.LowerBound(100001)->number, INT_MAX);
  ASSERT_NE(records.Find(-33), nullptr);
  EXPECT_EQ(records.Find(-33)->pattern, -16);
  EXPECT_EQ(records.Find(-32), nullptr);
  EXPECT_EQ(&records.FindOrAdd(33), records.Find(33));
  EXPECT_EQ(Forward(PictureRecords(records)), kInOrder);
}

TEST(PictureRecords, LetAWalkRemoveWhatItPassesAndKeepTheRestWhereTheyAre) {
  PictureRecords records;
  for (const int number : kShown) records.FindOrAdd(number);
  const Picture* const kept = records.Find(100000);
  // Empties the page of 0..31 and that of -33, and leaves one record in that of 32..63.
  for (auto next = records.begin(); next != records.end();) {
    // The walk moves on before the record is removed, so next never stands on a removed one.
    Picture& picture = *next++;
    if (picture.number == -33 || (picture.number >= 0 && picture.number <= 32)) records.Remove(picture);
  }
  // Pages are dropped after the walk, when no iterator is in use.
  records.DropEmptyPages();
  const std::vector<int> left = {INT_MIN, -100000, -1, 33, 100000, INT_MAX};
  EXPECT_EQ(Forward(records), left);
  EXPECT_EQ(Backward(records), std::vector<int>(left.rbegin(), left.rend()));
  EXPECT_EQ(records.Find(100000), kept);
  EXPECT_EQ(records.Find(5), nullptr);
  EXPECT_EQ(records.LowerBound(0)->number, 33);
  // The page for 0 to 31 is gone by now, so this has to make it anew.
  records.FindOrAdd(7);
  EXPECT_EQ(records.LowerBound(0)->number, 7);
  records.Clear();
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(records.begin(), records.end());
  EXPECT_EQ(records.Find(7), nullptr);
}

}  // namespace
}  // namespace kest
