// Figures of a long run that must not grow, such as memory and handles. Each is sampled now and then, and the run's
// last quarter is held against its first, by their lowest values and by their highest. Loads and screen changes come
// and go in both quarters and move one of the two, but what the program never gives back raises both.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test {

class Gauge {
 public:
  // A growth of more than `allowance` fails.
  Gauge(std::string name, std::int64_t allowance) : name_(std::move(name)), allowance_(allowance) {}

  void Sample(std::int64_t value) { samples_.push_back(value); }

  const std::string& Name() const { return name_; }
  std::int64_t Allowance() const { return allowance_; }
  std::int64_t First() const { return samples_.empty() ? 0 : samples_.front(); }
  std::int64_t Last() const { return samples_.empty() ? 0 : samples_.back(); }
  std::int64_t FirstQuarterFloor() const;
  std::int64_t LastQuarterFloor() const;
  std::int64_t FirstQuarterPeak() const;
  std::int64_t LastQuarterPeak() const;
  // The lesser rise of the two, floor or peak. Zero until there are enough samples for four quarters.
  std::int64_t Growth() const;
  bool Grew() const { return Growth() > allowance_; }
  std::size_t SampleCount() const { return samples_.size(); }

  // One line: the first and last samples, the floors and peaks of both quarters, and the allowance.
  std::string Describe() const;

 private:
  std::int64_t QuarterFloor(std::size_t quarter) const;
  std::int64_t QuarterPeak(std::size_t quarter) const;
  std::span<const std::int64_t> Quarter(std::size_t quarter) const;

  std::string name_;
  std::int64_t allowance_;
  std::vector<std::int64_t> samples_;
};

}  // namespace test
