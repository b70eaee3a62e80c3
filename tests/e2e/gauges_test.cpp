#include "e2e/gauges.h"

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr auto kOverTheRun = Gauge::Judged::kOverTheRun;
constexpr auto kThirdByThird = Gauge::Judged::kThirdByThird;

// Over the run, the lesser rise of floor and peak between the first and last quarters; third by third, the lesser rise
// of the lowest sample from one third to the next, for each sample of a third.
TEST(Gauge, JudgesTheRunByItsQuartersOrThirdByThirdByTheLowestSamples) {
  struct Case {
    Gauge::Judged judged;
    std::vector<std::int64_t> samples;
    std::int64_t growth;
  };
  const Case cases[] = {
      {kOverTheRun, {}, 0},
      {kOverTheRun, {5, 9, 1}, 0},                         // too few for quarters
      {kOverTheRun, {1, 2, 3, 4}, 3},                      // one sample a quarter
      {kOverTheRun, {10, 90, 10, 10, 10, 10, 90, 11}, 0},  // loads come and go in both quarters
      {kOverTheRun, {10, 10, 50, 50, 50, 50, 80, 80}, 70},
      {kOverTheRun, {10, 90, 50, 50, 50, 50, 80, 80}, -10},  // a higher floor, but a lower peak
      {kOverTheRun, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 6},         // the last quarter takes the odd sample
      {kOverTheRun, {9, 8, 7, 6, 5, 4, 3, 2}, -6},
      {kThirdByThird, {}, 0},
      {kThirdByThird, {5, 9}, 0},                                    // too few for thirds
      {kThirdByThird, {1, 2, 3}, 1},                                 // one sample a third
      {kThirdByThird, {0, 4, 8, 12, 16, 20}, 4},                     // a little kept every time: 8 a third of two
      {kThirdByThird, {10, 10, 60, 60, 60, 60}, 0},                  // a pool that grows once
      {kThirdByThird, {0, 0, 6, 6, 12, 12}, 3},                      // or in every third
      {kThirdByThird, {10, 90, 10, 10, 10, 10}, 0},                  // a sample taken too soon
      {kThirdByThird, {10, 13, 16, 19, 10, 13, 16, 19, 10}, 0},      // slowly filled, at once emptied
      {kThirdByThird, {0, 3, 6, 9, 12, 15, 18}, 3},                  // thirds of 2, 2 and 3: lowest 0, 6, 12
      {kThirdByThird, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}, 3},  // of 3, 4 and 4: 0, 9, 21; 9 / 3
      {kThirdByThird, {20, 19, 18, 17, 16, 15}, -1},
  };
  for (const Case& c : cases) {
    Gauge gauge("bytes", 2, c.judged);
    for (const std::int64_t sample : c.samples) gauge.Sample(sample);
    EXPECT_EQ(gauge.Growth(), c.growth) << gauge.Describe();
    EXPECT_EQ(gauge.Grew(), c.growth > 2) << gauge.Describe();
  }
}

}  // namespace
}  // namespace test
