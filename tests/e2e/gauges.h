// Figures of a long run that must not grow, such as memory and handles. Each is sampled now and then, and judged in one
// of two ways.
// - Over the run: its last quarter is held against its first, by their lowest values and by their highest. Loads and
//   screen changes come and go in both quarters and move one of the two, but what the program never gives back raises
//   both.
// - Sample by sample: the middle of the rises from one sample to the next, each sample taken after the same round of
//   actions. What the program keeps of every round raises each sample; a pool that fills now and then in steps, and
//   may empty again, raises only some, and leaves the middle rise at nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test {

class Gauge {
 public:
  enum class Judged { kOverTheRun, kSampleBySample };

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
  // Sample by sample: the median of the rises, zero until there are two samples.
  std::int64_t Growth() const;
  std::int64_t MedianRise() const;
  bool Grew() const { return Growth() > allowance_; }
  std::size_t SampleCount() const { return samples_.size(); }

  // One line: the first and last samples, the floors and peaks of both quarters or the median rise, and the allowance.
  std::string Describe() const;

 private:
  std::int64_t QuarterFloor(std::size_t quarter) const;
  std::int64_t QuarterPeak(std::size_t quarter) const;
  std::span<const std::int64_t> Quarter(std::size_t quarter) const;

  std::string name_;
  std::int64_t allowance_;
  Judged judged_;
  std::vector<std::int64_t> samples_;
};

}  // namespace test
