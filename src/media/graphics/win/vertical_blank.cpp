#include "media/graphics/vertical_blank.h"

#include <ddraw.h>
#include <objbase.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "media/base/clock.h"
#include "media/base/log.h"
#include "media/base/win/com_ptr.h"

namespace varur {
namespace {

constexpr int kErrorNoObject = 0x1020001;
constexpr int kErrorNotInitialised = 0x1020002;

ComPtr<IDirectDraw7> directDraw;

// In the performance counter's unit.
std::optional<std::uint64_t> refreshPeriod;
std::uint64_t lastBlank = 0;

// Returns the time of the blank.
std::uint64_t BlockUntilBlank() {
  directDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
  return GetPerfCounterValue();
}

// The mean of a run of intervals that each agree with the one before; a busy machine misses blanks now and then.
std::optional<std::uint64_t> MeasureSteadyPeriod() {
  constexpr int kMaxBlanks = 60;
  constexpr int kRunLength = 10;
  constexpr int kRestMilliseconds = 5;
  const std::uint64_t tolerance = MillisecondsToPerfCount(1);

  std::uint64_t blank = BlockUntilBlank();
  std::uint64_t previous = 0;
  std::uint64_t sum = 0;
  int run = 0;
  for (int i = 0; i < kMaxBlanks && run < kRunLength; ++i) {
    const std::uint64_t interval = BlockUntilBlank() - blank;
    const bool agrees = std::max(interval, previous) - std::min(interval, previous) < tolerance;
    sum = agrees ? sum + interval : 0;
    run = agrees ? run + 1 : 0;
    previous = interval;
    blank += interval;
    SleepMilliseconds(kRestMilliseconds);
  }
  return run == kRunLength ? std::optional(sum / kRunLength) : std::nullopt;
}

}  // namespace

int SetupVerticalBlankWaits() {
  ReleaseVerticalBlankWaits();
  AddLogTextU16(u"DirectDraw オブジェクトの取得を行います....  ");
  if (FAILED(CoCreateInstance(CLSID_DirectDraw7, nullptr, CLSCTX_ALL, IID_IDirectDraw7, &directDraw))) {
    return AddLogTextU16WithError(kErrorNoObject, u"オブジェクトの取得に失敗しました\n");
  }
  AddLogTextU16(u"成功\n");
  AddLogTextU16(u"引き続き初期化処理... ");
  if (FAILED(directDraw->Initialize(nullptr))) {
    ReleaseVerticalBlankWaits();
    return AddLogTextU16WithError(kErrorNotInitialised, u"DirectDrawオブジェクトの初期化に失敗しました\n");
  }
  AddLogTextU16(u"初期化に成功しました\n");
  // The waits need no window. Given ours, Wine's DirectDraw and Direct3D 9 take it from each other in every frame, and
  // it stays blank.
  directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  return 0;
}

void ReleaseVerticalBlankWaits() { directDraw.Reset(); }

bool HasVerticalBlankWaits() { return directDraw != nullptr; }

void MeasureRefreshPeriod() {
  refreshPeriod = directDraw ? MeasureSteadyPeriod() : std::nullopt;
  WaitForNextVerticalBlank();
}

// DirectDraw's own wait spins, so it is left only the last stretch.
void WaitForNextVerticalBlank() {
  if (!directDraw) return;
  const std::uint64_t lastStretch = MillisecondsToPerfCount(3);
  const std::uint64_t sleepFor =
      refreshPeriod ? *refreshPeriod - std::min(*refreshPeriod, lastStretch) : MillisecondsToPerfCount(4);
  while (GetPerfCounterValue() - lastBlank < sleepFor) SleepMilliseconds(1);
  lastBlank = BlockUntilBlank();
  SleepMilliseconds(0);
}

}  // namespace varur
