// Figures of a long run that must not grow, such as memory and handles. Each is sampled now and then, and judged in one
// of two ways.
// - Over the run: its last quarter is held against its first, by their lowest values and by their highest. Loads and
//   screen changes come and go in both quarters and move one of the two, but what the program never gives back raises
//   both.
// - Third by third, for samples each taken after the same round of actions: the lowest sample of each third of the
//   run against the lowest of the third before, the lesser of the two rises, spread over the samples of a third. What
//   the program keeps of every round raises every third; a pool that grows once in a while in a step raises one third
//   but not the next, and one that fills slowly and empties at once, or a sample taken before the program has let
//   go, leaves the lowest samples where they were. Its allowance is for a round.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test {

class Gauge {
 public:
  enum class Judged { kOverTheRun, kThirdByThird };

  // A growth of more than `allowance` fails.
  Gauge(std::string name, std::int64_t allowance, Judged judged = Judged::kOverTheRun)
      : name_(std::move(name)), allowance_(allowance), judged_(judged) {}

  void Sample(std::int64_t value) { samples_.push_back(value); }

  const std::string& Name() const { return name_; }
  std::int64_t Allowance() const { return allowance_; }
  std::int64_t First() const { return samples_.empty() ? 0 : samples_.front(); }
  std::int64_t Last() const { return samples_.empty() ? 0 : samples_.back(); }
  std::int64_t FirstQuarterFloor() const;
  std::int64_t LastQuarterFloor() const;
  std::int64_t FirstQuarterPeak() const;
  std::int64_t LastQuarterPeak() const;
  // Over the run: the lesser rise of the two, floor or peak, zero until there are enough samples for four quarters.
  // Third by third: the lesser rise, divided by the samples of the first third (rounded toward zero), zero until
  // there are three samples.
  std::int64_t Growth() const;
  bool Grew() const { return Growth() > allowance_; }
  std::size_t SampleCount() const { return samples_.size(); }

  // One line: the first and last samples, the floors and peaks of both quarters or the floors of the thirds, and the
  // allowance.
  std::string Describe() const;

 private:
  std::span<const std::int64_t> Part(std::size_t part, std::size_t parts) const;
  std::int64_t Floor(std::size_t part, std::size_t parts) const;
  std::int64_t Peak(std::size_t part, std::size_t parts) const;

  std::string name_;
  std::int64_t allowance_;
  Judged judged_;
  std::vector<std::int64_t> samples_;
};

}  // namespace test
