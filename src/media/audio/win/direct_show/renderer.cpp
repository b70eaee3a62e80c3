/*
 * Takes samples on the thread that delivers them, holds each until it is due and hands it to
 * DoRenderSample. Receive waits in WaitUntilDue, while Stop, Pause, Run and the flush calls come
 * from elsewhere, change the shared state under mutex_ and wake it through changed_. A stop or
 * flush also raises interruptions_, which makes the waiting sample drop out. The end of the stream
 * is kept in ended_ and reported to the graph once the filter runs.
 */
#include "media/audio/win/direct_show/renderer.h"

#include <algorithm>
#include <chrono>

namespace varur::direct_show {
namespace {

using Ticks = std::chrono::duration<REFERENCE_TIME, std::ratio<1, 10'000'000>>;

// The graph's clock may be the sound card's, so a long wait looks at it again now and then.
constexpr Ticks kLongestWait = std::chrono::milliseconds(50);
constexpr Ticks kCloseEnough = std::chrono::milliseconds(1);

}  // namespace

// A filter with seeking and no output is also how the graph knows whose end to wait for.
Renderer::Renderer(REFCLSID classId) : Filter(classId) {
  ComPtr<ISeekingPassThru> passThrough;
  // Aggregation hands out only IUnknown at creation, hence the type of seeking_; the real
  // interface is asked for afterwards. If either step fails, the renderer works on without
  // seeking.
  if (SUCCEEDED(CoCreateInstance(CLSID_SeekingPassThru, this, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&seeking_))) &&
      SUCCEEDED(seeking_.As(&passThrough))) {
    passThrough->Init(FALSE, &pin_);
  }
}

HRESULT Renderer::QueryInterface(REFIID id, void** object) {
  const bool seeks = id == IID_IMediaSeeking || id == IID_IMediaPosition;
  return seeks && seeking_ ? seeking_->QueryInterface(id, object) : Filter::QueryInterface(id, object);
}

HRESULT Renderer::Stop() {
  const std::scoped_lock lock(mutex_);
  state_ = State_Stopped;
  // A stop in the middle of a flush must not leave the next run refusing samples.
  flushing_ = false;
  ForgetStream();
  return S_OK;
}

HRESULT Renderer::Pause() {
  const std::scoped_lock lock(mutex_);
  state_ = State_Paused;
  changed_.notify_all();
  // S_FALSE tells the graph that the pause is still in progress. GetState waits for the rest of
  // it.
  return IsCued() ? S_OK : S_FALSE;
}

HRESULT Renderer::Run(REFERENCE_TIME start) {
  std::unique_lock lock(mutex_);
  const bool wasRunning = std::exchange(state_, State_Running) == State_Running;
  start_ = start;
  changed_.notify_all();
  // An end that came during the pause was only noted, and an unconnected pin will never bring one,
  // so both are reported now. A repeated Run must not report again.
  if (!wasRunning && (ended_ || !pin_.Peer())) ReportEnd(lock);
  return S_OK;
}

HRESULT Renderer::GetState(DWORD timeout, FILTER_STATE* state) {
  std::unique_lock lock(mutex_);
  const bool settled = changed_.wait_for(lock, std::chrono::milliseconds(timeout),
                                         [this] { return state_ != State_Paused || IsCued(); });
  *state = state_;
  return settled ? S_OK : VFW_S_STATE_INTERMEDIATE;
}

// A pause is complete once there is something to show.
bool Renderer::IsCued() { return hasSample_ || ended_ || !pin_.Peer(); }

HRESULT Renderer::ChangeType(const MediaType& type) {
  if (FAILED(CheckMediaType(type))) return VFW_E_TYPE_NOT_ACCEPTED;
  const std::scoped_lock lock(mutex_);
  SetMediaType(type);
  return S_OK;
}

HRESULT Renderer::Receive(IMediaSample& sample) {
  // S_OK comes only with a sample that changes the type. The new type has to be in place before
  // that sample is rendered.
  if (AM_MEDIA_TYPE* newType = nullptr; sample.GetMediaType(&newType) == S_OK) {
    if (const HRESULT result = ChangeType(MediaType::Adopt(newType)); FAILED(result)) return result;
  }

  std::unique_lock lock(mutex_);
  if (state_ == State_Stopped) return VFW_E_WRONG_STATE;
  if (flushing_) return S_FALSE;
  // Preroll is accepted but neither shown nor counted as the sample that completes a pause.
  if (sample.IsPreroll() == S_OK) return S_OK;

  // The first sample goes out at once, so that a paused stream shows where it was moved to.
  const bool first = !std::exchange(hasSample_, true);
  changed_.notify_all();
  HRESULT result = first ? Render(sample) : S_OK;
  const std::optional<Timing> timing = WaitUntilDue(sample, lock);
  if (!timing) return S_FALSE;
  if (!first) result = Render(sample);
  lock.unlock();
  OnSampleShown(*timing);
  return result;
}

HRESULT Renderer::Render(IMediaSample& sample) {
  BYTE* data = nullptr;
  if (const HRESULT result = sample.GetPointer(&data); FAILED(result)) return result;
  // The length that the sample claims is kept between 0 and its buffer's size, so the span stays
  // inside the buffer.
  const LONG length = std::clamp(sample.GetActualDataLength(), 0L, std::max(sample.GetSize(), 0L));
  return DoRenderSample(std::as_bytes(std::span(data, static_cast<std::size_t>(length))));
}

// Nothing when the sample is no longer wanted.
auto Renderer::WaitUntilDue(IMediaSample& sample, std::unique_lock<std::mutex>& lock) -> std::optional<Timing> {
  REFERENCE_TIME due = 0, end = 0;
  const bool timed = SUCCEEDED(sample.GetTime(&due, &end));
  // A count is compared, not flushing_, because a flush can begin and end before this thread
  // wakes, and the flag would then look untouched.
  for (const int interruptions = interruptions_; interruptions == interruptions_;) {
    if (state_ == State_Paused) {
      changed_.wait(lock);
      continue;
    }
    REFERENCE_TIME now = 0;
    if (!timed || !clock_ || FAILED(clock_->GetTime(&now))) return Timing{due};
    // With start_ at 100,000,000 and the clock at 104,000,000, a sample due at 5,000,000 is
    // 1,000,000 ticks, or 100 ms, early, and the first wait is 50 ms. At 105,200,000 it goes out
    // 200,000 ticks late.
    const Ticks early(due - (now - start_));
    if (early <= kCloseEnough) return Timing{due, -early.count()};
    changed_.wait_for(lock, std::min(early, kLongestWait));
  }
  return std::nullopt;
}

HRESULT Renderer::EndStream() {
  std::unique_lock lock(mutex_);
  // The exchange comes last, so an end that is ignored for a flush or a stop leaves ended_ unset,
  // and a second end is not reported.
  if (flushing_ || state_ == State_Stopped || std::exchange(ended_, true)) return S_OK;
  changed_.notify_all();
  if (state_ == State_Running) ReportEnd(lock);
  return S_OK;
}

void Renderer::ReportEnd(std::unique_lock<std::mutex>& lock) {
  IFilterGraph* const graph = graph_;
  // The lock is let go before the graph is called, since the graph may call back into this filter.
  // Callers must not touch guarded state after this method returns.
  lock.unlock();
  ComPtr<IMediaEventSink> events;
  if (graph && SUCCEEDED(graph->QueryInterface(IID_PPV_ARGS(&events))))
    events->Notify(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
}

HRESULT Renderer::SetFlushing(bool flushing) {
  const std::scoped_lock lock(mutex_);
  flushing_ = flushing;
  ForgetStream();
  return S_OK;
}

// The caller holds mutex_.
void Renderer::ForgetStream() {
  hasSample_ = ended_ = false;
  ++interruptions_;
  changed_.notify_all();
}

HRESULT Renderer::InputPin::QueryAccept(const AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  return SUCCEEDED(renderer_.CheckMediaType(MediaType(*type))) ? S_OK : S_FALSE;
}

HRESULT Renderer::InputPin::ReceiveConnection(IPin* sender, const AM_MEDIA_TYPE* type) {
  if (!sender || !type) return E_POINTER;
  // This has to come before ChangeType, or a refused second sender would still change the type of
  // the stream in place.
  if (Peer()) return VFW_E_ALREADY_CONNECTED;
  const MediaType offered(*type);
  const HRESULT result = renderer_.ChangeType(offered);
  return FAILED(result) ? result : Attach(sender, offered);
}

HRESULT Renderer::InputPin::GetAllocator(IMemAllocator** allocator) {
  return CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(allocator));
}

HRESULT Renderer::InputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* received) {
  for (*received = 0; *received < count; ++*received) {
    // S_FALSE ends the batch as well, so `received` counts only the samples that were taken.
    if (const HRESULT result = Receive(samples[*received]); result != S_OK) return result;
  }
  return S_OK;
}

}  // namespace varur::direct_show
