#include "gauges.h"

#include <algorithm>
#include <sstream>

namespace test {
namespace {

constexpr std::size_t kQuarters = 4;

}  // namespace

std::span<const std::int64_t> Gauge::Quarter(std::size_t quarter) const {
  const std::size_t begin = samples_.size() * quarter / kQuarters;
  const std::size_t end = samples_.size() * (quarter + 1) / kQuarters;
  return std::span(samples_).subspan(begin, end - begin);
}

std::int64_t Gauge::QuarterFloor(std::size_t quarter) const {
  const auto samples = Quarter(quarter);
  return samples.empty() ? 0 : std::ranges::min(samples);
}

std::int64_t Gauge::QuarterPeak(std::size_t quarter) const {
  const auto samples = Quarter(quarter);
  return samples.empty() ? 0 : std::ranges::max(samples);
}

std::int64_t Gauge::FirstQuarterFloor() const { return QuarterFloor(0); }
std::int64_t Gauge::LastQuarterFloor() const { return QuarterFloor(kQuarters - 1); }
std::int64_t Gauge::FirstQuarterPeak() const { return QuarterPeak(0); }
std::int64_t Gauge::LastQuarterPeak() const { return QuarterPeak(kQuarters - 1); }

std::int64_t Gauge::Growth() const {
  if (judged_ == Judged::kSampleBySample) return MedianRise();
  if (samples_.size() < kQuarters) return 0;
  return std::min(LastQuarterFloor() - FirstQuarterFloor(), LastQuarterPeak() - FirstQuarterPeak());
}

std::int64_t Gauge::MedianRise() const {
  if (samples_.size() < 2) return 0;
  std::vector<std::int64_t> rises(samples_.size() - 1);
  for (std::size_t i = 0; i < rises.size(); ++i) rises[i] = samples_[i + 1] - samples_[i];
  std::ranges::sort(rises);
  const std::size_t middle = rises.size() / 2;
  return rises.size() % 2 ? rises[middle] : (rises[middle - 1] + rises[middle]) / 2;
}

std::string Gauge::Describe() const {
  std::ostringstream out;
  out << name_ << ": " << First() << " at the start, " << Last() << " at the end; from " << FirstQuarterFloor()
      << " to " << FirstQuarterPeak() << " in the first quarter and from " << LastQuarterFloor() << " to "
      << LastQuarterPeak() << " in the last, median rise " << MedianRise() << ", growth "
      << (judged_ == Judged::kSampleBySample ? "(by the median rise) " : "") << Growth() << " of " << allowance_
      << " allowed, " << samples_.size() << " samples";
  return out.str();
}

}  // namespace test
