// The window's title during play: the game's name, or on request its frame rates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/presentation/screen/system_state.h"

namespace kest {

struct GameRun;

// It lasts as long as the process. Setting a title is slow, so it does that only when the text can have changed.
class StatusLine {
 public:
  // Once per drawn frame. Also draws the replay's clock and the debug overlay.
  void UpdateTitleAndDebugInfo(GameRun& run);

 private:
  struct Rates {
    int drawn = 0;
    int internal = 0;
    int frameSkip = 0;

    friend bool operator==(const Rates&, const Rates&) = default;
  };

  void CountDrawnFrame(std::int64_t nowMs);
  bool ShowResizeNotice(std::int64_t nowMs, InformationMode mode);
  void UpdateTitle(GameRun& run);
  int SampleCommandPeak(int commands);

  std::optional<std::int64_t> secondStartMs_;
  int drawnFrames_ = 0;
  int drawnFps_ = 0;

  double extendRate_ = 1.0;
  std::int64_t noticeEndMs_ = 0;
  int noticeSeconds_ = 0;

  std::optional<InformationMode> shownMode_;  // Empty when something else has taken the title.
  Rates shownRates_;
  std::array<int, 5> commandSamples_{};        // The newest first.
  std::array<std::int64_t, 4> callTimesMs_{};  // The newest first. Kept for a look in the debugger.
};

// The milliseconds to a tenth, and a bar of marks that grow coarser with its length.
std::string DescribeStepTime(std::int64_t microseconds);

}  // namespace kest
