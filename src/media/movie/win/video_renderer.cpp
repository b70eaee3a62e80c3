/*
 * Measures how closely shown frames keep to their due times, and sends word of late ones to the
 * sink or else to the connected upstream pin. OnSampleShown feeds two running series, and the
 * getters turn their sums into whole numbers through Report. One mutex guards the series, the
 * previous timing and the sink.
 */
#include "media/movie/win/video_renderer.h"

#include <algorithm>
#include <cmath>

#include "media/base/numeric.h"

namespace varur {
namespace {

constexpr double kTicksPerMillisecond = 10'000;
constexpr REFERENCE_TIME kNoticeablyLate = 400'000;
constexpr LONG kAllOfTheFrames = 1000;  // In thousandths.

}  // namespace

void VideoRenderer::Series::Add(REFERENCE_TIME ticks) {
  const double milliseconds = static_cast<double>(ticks) / kTicksPerMillisecond;
  ++count;
  sum += milliseconds;
  sumOfSquares += milliseconds * milliseconds;
}

double VideoRenderer::Series::Deviation() const {
  // Rounding can bring the difference slightly below zero, and the root of that would be NaN.
  return count == 0 ? 0 : std::sqrt(std::max(sumOfSquares / count - Mean() * Mean(), 0.0));
}

HRESULT VideoRenderer::Report(int* out, auto measure) {
  if (!out) return E_POINTER;
  const std::scoped_lock lock(mutex_);
  *out = TruncateToInt(measure());
  return S_OK;
}

HRESULT VideoRenderer::get_FramesDroppedInRenderer(int* frames) {
  return Report(frames, [] { return 0; });
}

HRESULT VideoRenderer::get_FramesDrawn(int* frames) {
  return Report(frames, [this] { return lateness_.count; });
}

HRESULT VideoRenderer::get_AvgFrameRate(int* rate) {
  // A mean interval of 40 ms gives 100'000 / 40 = 2500, which is 25 frames a second.
  return Report(rate, [this] { return intervals_.Mean() > 0 ? 100'000 / intervals_.Mean() : 0; });
}

HRESULT VideoRenderer::get_Jitter(int* deviation) {
  return Report(deviation, [this] { return intervals_.Deviation(); });
}

HRESULT VideoRenderer::get_AvgSyncOffset(int* mean) {
  return Report(mean, [this] { return lateness_.Mean(); });
}

HRESULT VideoRenderer::get_DevSyncOffset(int* deviation) {
  return Report(deviation, [this] { return lateness_.Deviation(); });
}

HRESULT VideoRenderer::SetSink(IQualityControl* sink) {
  const std::scoped_lock lock(mutex_);
  sink_ = sink;
  return S_OK;
}

// Told that it is behind, a decoder may skip frames to catch up.
void VideoRenderer::OnSampleShown(const Timing& timing) {
  std::unique_lock lock(mutex_);
  lateness_.Add(timing.late);
  // Frames due 40 ms apart, the second 10 ms later than the first, add 50. Due times that do not
  // advance add nothing.
  if (previous_ && timing.due > previous_->due)
    intervals_.Add(timing.due + timing.late - previous_->due - previous_->late);
  previous_ = timing;
  // This reference keeps the sink alive after the lock is released. Notify runs without the lock,
  // so a listener may call back into this filter without a deadlock.
  ComPtr<IQualityControl> listener = sink_;
  lock.unlock();

  if (timing.late < kNoticeablyLate) return;
  if (ComPtr<IPin> upstream; !listener && SUCCEEDED(Pin().ConnectedTo(&upstream))) upstream.As(&listener);
  if (listener) listener->Notify(this, {Famine, kAllOfTheFrames, timing.late, timing.due});
}

}  // namespace varur
