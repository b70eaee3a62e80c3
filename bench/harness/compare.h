// A benchmark case times our code and a peer in the same run, and reports the ratio of the two.
//
//   const bench::Comparison kCopy("raster/copy", CopyWithBlit, "memcpy", CopyWithMemcpy);
//
// A side that calls `state.SetItemsProcessed` is reported per item instead of per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace bench {

using Body = std::function<void(benchmark::State&)>;

// The thread's own time is the steadier; the wall clock is for cases that wait or work on other threads.
enum class Clock { kThread, kWall };

struct Comparison {
  Comparison(const std::string& name, const Body& ours, const std::string& peerName, const Body& peer,
             Clock clock = Clock::kThread);

  // Against a fixed budget for one iteration, such as the frame time.
  Comparison(const std::string& name, const Body& ours, const std::string& budgetName,
             std::chrono::duration<double> budget, Clock clock = Clock::kThread);
};

}  // namespace bench
