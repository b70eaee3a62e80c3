#include "gauges.h"

#include <algorithm>
#include <sstream>

namespace test {
namespace {

constexpr std::size_t kQuarters = 4;

}  // namespace

std::int64_t Gauge::QuarterPeak(std::size_t quarter) const {
  const std::size_t begin = samples_.size() * quarter / kQuarters;
  const std::size_t end = samples_.size() * (quarter + 1) / kQuarters;
  if (begin == end) return 0;
  return *std::max_element(samples_.begin() + static_cast<std::ptrdiff_t>(begin),
                           samples_.begin() + static_cast<std::ptrdiff_t>(end));
}

std::int64_t Gauge::FirstQuarterPeak() const { return QuarterPeak(0); }
std::int64_t Gauge::LastQuarterPeak() const { return QuarterPeak(kQuarters - 1); }

std::int64_t Gauge::Growth() const {
  if (samples_.size() < kQuarters) return 0;
  return LastQuarterPeak() - FirstQuarterPeak();
}

std::string Gauge::Describe() const {
  std::ostringstream out;
  out << name_ << ": " << First() << " at the start, " << Last() << " at the end; peaks " << FirstQuarterPeak()
      << " in the first quarter and " << LastQuarterPeak() << " in the last, growth " << Growth() << " of "
      << allowance_ << " allowed, " << samples_.size() << " samples";
  return out.str();
}

}  // namespace test
