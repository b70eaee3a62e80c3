#include "e2e/gauges.h"

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr auto kOverTheRun = Gauge::Judged::kOverTheRun;
constexpr auto kSampleBySample = Gauge::Judged::kSampleBySample;

// Over the run, the lesser rise of floor and peak between the first and last quarters; sample by sample, the median
// rise from one sample to the next.
TEST(Gauge, JudgesTheRunByItsQuartersOrSampleBySampleByTheMedianRise) {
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
      {kSampleBySample, {}, 0},
      {kSampleBySample, {7}, 0},
      {kSampleBySample, {10, 13}, 3},
      {kSampleBySample, {0, 4, 8, 12, 16}, 4},                 // a little kept every time
      {kSampleBySample, {10, 10, 60, 60, 60, 60, 60, 60}, 0},  // a pool that fills once
      {kSampleBySample, {10, 10, 50, 10, 10, 90, 30, 30}, 0},  // and empties again
      {kSampleBySample, {0, 5, 5, 10, 10, 15}, 5},             // rises 5 0 5 0 5
      {kSampleBySample, {0, 5, 5, 10, 10, 15, 15}, 2},  // rises 5 0 5 0 5 0: half way between the middle two, cut to 2
      {kSampleBySample, {20, 19, 18, 30, 29}, -1},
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
