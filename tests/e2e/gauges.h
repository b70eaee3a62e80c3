// Figures of a long run that must not grow, such as memory and handles. Each is sampled now and then, and the lowest
// value of the run's last quarter is held against the lowest of its first. Loads and screen changes come and go in
// both, but what the program never gives back raises the floor.
#pragma once

#include <cstdint>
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
  // Zero until there are enough samples for four quarters.
  std::int64_t Growth() const;
  bool Grew() const { return Growth() > allowance_; }
  std::size_t SampleCount() const { return samples_.size(); }

  // One line: the first and last samples, the two floors and the allowance.
  std::string Describe() const;

 private:
  std::int64_t QuarterFloor(std::size_t quarter) const;

  std::string name_;
  std::int64_t allowance_;
  std::vector<std::int64_t> samples_;
};

}  // namespace test
