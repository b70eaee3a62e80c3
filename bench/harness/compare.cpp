/*
 * Collects the benchmark cases, measures the chosen ones and prints a line with the ratio for
 * each. Comparison constructors add to one shared list during static initialisation, and main
 * walks it afterwards. Measure registers a case's sides under the fixed names "ours" and "peer",
 * runs them through a BestTimes reporter and reads the best times back by those names. The exit
 * status is 1 when a chosen case yields no finite ratio or an exception reaches main.
 */
#include "harness/compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

constexpr int kRounds = 3;

struct Case {
  std::string name;
  Body ours;
  std::string peerName;
  Body peer;  // Empty for a budget.
  double budget = 0;
  Clock clock;
};

// Comparisons in other source files are constructed in no set order, so the list is created by
// whichever comes first.
std::vector<Case>& Cases() {
  static std::vector<Case> cases;
  return cases;
}

// Keeps the best time of each side, the one least disturbed by the rest of the machine.
class BestTimes : public benchmark::BenchmarkReporter {
 public:
  explicit BestTimes(Clock clock) : clock_(clock) {}

  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        std::fprintf(stderr, "%s\n", run.error_message.c_str());
        // A side whose runs all fail gets no entry, which Of turns into NaN.
        continue;
      }
      const auto rate = run.counters.find("items_per_second");
      const double total = clock_ == Clock::kWall ? run.real_accumulated_time : run.cpu_accumulated_time;
      // The times are totals over all iterations. With an item rate its inverse is used: 60 items
      // a second become 0.0167 s each.
      const double seconds = rate != run.counters.end() ? 1 / rate->second : total / double(run.iterations);
      // The function name is the bare "ours" or "peer"; the full name may have settings such as
      // the minimum time appended. The first run inserts its time, and later ones find it here.
      double& best = seconds_.try_emplace(run.run_name.function_name, seconds).first->second;
      best = std::min(best, seconds);
    }
  }

  double Of(const std::string& side) const { return seconds_.contains(side) ? seconds_.at(side) : NAN; }

 private:
  Clock clock_;
  std::map<std::string, double> seconds_;
};

// Scales by 1,000 until the number reaches 1: 0.00025 s becomes 0.25 ms, then "250.00 us". NaN
// passes every step and prints with the last unit.
std::string Duration(double seconds) {
  const char* unit = "s";
  for (const char* smaller : {"ms", "us", "ns"}) {
    if (seconds >= 1) break;
    seconds *= 1000;
    unit = smaller;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %s", seconds, unit);
  return text;
}

void Register(const char* side, const Body& body, Clock clock) {
  auto* registered = benchmark::RegisterBenchmark(side, body)->MinTime(0.3);
  if (clock == Clock::kWall) registered->UseRealTime();
}

bool Measure(const Case& c) {
  // Each case reuses the same two names, so those of the case before must go first.
  benchmark::ClearRegisteredBenchmarks();
  Register("ours", c.ours, c.clock);
  if (c.peer) Register("peer", c.peer, c.clock);

  BestTimes times(c.clock);
  // Each round runs both sides, so a passing disturbance is less likely to hit all runs of one
  // side.
  for (int round = 0; round < kRounds; ++round) benchmark::RunSpecifiedBenchmarks(&times, "all");

  const double ours = times.Of("ours");
  const double peer = c.peer ? times.Of("peer") : c.budget;
  std::printf("%-28s %12s   %-26s %12s   ratio=%.4g\n", c.name.c_str(), Duration(ours).c_str(), c.peerName.c_str(),
              Duration(peer).c_str(), ours / peer);
  std::fflush(stdout);
  // False when either side is missing, since NaN carries through the division.
  return std::isfinite(ours / peer);
}

}  // namespace

Comparison::Comparison(const std::string& name, const Body& ours, const std::string& peerName, const Body& peer,
                       Clock clock) {
  Cases().push_back({name, ours, peerName, peer, 0, clock});
}

Comparison::Comparison(const std::string& name, const Body& ours, const std::string& budgetName,
                       std::chrono::duration<double> budget, Clock clock) {
  Cases().push_back({name, ours, budgetName, nullptr, budget.count(), clock});
}

}  // namespace bench

// usage: <module>_bench [REGEX]
int main(int argc, char** argv) try {
  // Removes the library's own flags from argv, so what is left at argv[1] is the pattern.
  benchmark::Initialize(&argc, argv);
  const std::regex chosen(argc > 1 ? argv[1] : "");
  // The &= below still calls Measure after a failure, so the remaining cases are run and printed
  // too.
  bool measured = true;
  for (const bench::Case& c : bench::Cases())
    if (std::regex_search(c.name, chosen)) measured &= bench::Measure(c);
  return measured ? 0 : 1;
} catch (const std::exception& error) {  // Such as a REGEX that is not one.
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
