/*
 * Cuts the samples, in the order they were taken, into equal parts and compares the lowest and
 * highest values of those parts to tell growth from passing swings. Growth and Describe both work
 * through Part, so the figures printed are the ones judged. A part without samples counts as 0.
 */
#include "gauges.h"

#include <algorithm>
#include <sstream>

namespace test {
namespace {

constexpr std::size_t kQuarters = 4;
constexpr std::size_t kThirds = 3;

}  // namespace

std::span<const std::int64_t> Gauge::Part(std::size_t part, std::size_t parts) const {
  // Each part ends where the next begins, so no sample is lost or counted twice: 9 samples in
  // quarters split at 2, 4 and 6.
  const std::size_t begin = samples_.size() * part / parts;
  const std::size_t end = samples_.size() * (part + 1) / parts;
  return std::span(samples_).subspan(begin, end - begin);
}

std::int64_t Gauge::Floor(std::size_t part, std::size_t parts) const {
  const auto samples = Part(part, parts);
  return samples.empty() ? 0 : std::ranges::min(samples);
}

std::int64_t Gauge::Peak(std::size_t part, std::size_t parts) const {
  const auto samples = Part(part, parts);
  return samples.empty() ? 0 : std::ranges::max(samples);
}

std::int64_t Gauge::FirstQuarterFloor() const { return Floor(0, kQuarters); }
std::int64_t Gauge::LastQuarterFloor() const { return Floor(kQuarters - 1, kQuarters); }
std::int64_t Gauge::FirstQuarterPeak() const { return Peak(0, kQuarters); }
std::int64_t Gauge::LastQuarterPeak() const { return Peak(kQuarters - 1, kQuarters); }

std::int64_t Gauge::Growth() const {
  if (judged_ == Judged::kThirdByThird) {
    if (samples_.size() < kThirds) return 0;
    const std::int64_t rise = std::min(Floor(1, kThirds) - Floor(0, kThirds), Floor(2, kThirds) - Floor(1, kThirds));
    // Samples 1, 1, 4, 4, 9, 9 have floors 1, 4 and 9; the lesser rise is 3, and 3 / 2 gives 1.
    // The cast keeps a negative rise from turning into a huge unsigned number.
    return rise / static_cast<std::int64_t>(Part(0, kThirds).size());
  }
  if (samples_.size() < kQuarters) return 0;
  // A first quarter of 4 to 30 and a last of 9 to 32 rise by 5 and 2, so the growth is 2.
  return std::min(LastQuarterFloor() - FirstQuarterFloor(), LastQuarterPeak() - FirstQuarterPeak());
}

std::string Gauge::Describe() const {
  std::ostringstream out;
  out << name_ << ": " << First() << " at the start, " << Last() << " at the end; ";
  if (judged_ == Judged::kThirdByThird) {
    out << "lowest " << Floor(0, kThirds) << ", " << Floor(1, kThirds) << " and " << Floor(2, kThirds)
        << " in the three thirds, growth " << Growth() << " a sample of " << allowance_ << " allowed";
  } else {
    out << "from " << FirstQuarterFloor() << " to " << FirstQuarterPeak() << " in the first quarter and from "
        << LastQuarterFloor() << " to " << LastQuarterPeak() << " in the last, growth " << Growth() << " of "
        << allowance_ << " allowed";
  }
  out << ", " << samples_.size() << " samples";
  return out.str();
}

}  // namespace test
