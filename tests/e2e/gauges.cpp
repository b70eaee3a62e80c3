#include "gauges.h"

#include <algorithm>
#include <sstream>

namespace test {
namespace {

constexpr std::size_t kQuarters = 4;

}  // namespace

std::int64_t Gauge::QuarterFloor(std::size_t quarter) const {
  const std::size_t begin = samples_.size() * quarter / kQuarters;
  const std::size_t end = samples_.size() * (quarter + 1) / kQuarters;
  if (begin == end) return 0;
  return *std::min_element(samples_.begin() + static_cast<std::ptrdiff_t>(begin),
                           samples_.begin() + static_cast<std::ptrdiff_t>(end));
}

std::int64_t Gauge::FirstQuarterFloor() const { return QuarterFloor(0); }
std::int64_t Gauge::LastQuarterFloor() const { return QuarterFloor(kQuarters - 1); }

std::int64_t Gauge::Growth() const {
  if (samples_.size() < kQuarters) return 0;
  return LastQuarterFloor() - FirstQuarterFloor();
}

std::string Gauge::Describe() const {
  std::ostringstream out;
  out << name_ << ": " << First() << " at the start, " << Last() << " at the end; floors " << FirstQuarterFloor()
      << " in the first quarter and " << LastQuarterFloor() << " in the last, growth " << Growth() << " of "
      << allowance_ << " allowed, " << samples_.size() << " samples";
  return out.str();
}

}  // namespace test
