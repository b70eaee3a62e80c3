// A filter at the end of a stream. It holds each sample until the graph's clock reaches it, tells the graph of the
// stream's end, and passes seeks upstream.
#pragma once

#include <condition_variable>
#include <span>

#include "media/audio/win/direct_show/filter.h"

namespace varur::direct_show {

class Renderer : public Filter {
 public:
  explicit Renderer(REFCLSID classId = CLSID{});

  IPin& Pin() override { return pin_; }
  std::optional<MediaType> ConnectedType() { return pin_.ConnectedType(); }

  STDMETHODIMP QueryInterface(REFIID id, void** object) override;
  STDMETHODIMP Stop() override;
  STDMETHODIMP Pause() override;
  STDMETHODIMP Run(REFERENCE_TIME start) override;
  STDMETHODIMP GetState(DWORD timeout, FILTER_STATE* state) override;

 protected:
  struct Timing {
    REFERENCE_TIME due = 0;  // In the stream's time.
    REFERENCE_TIME late = 0;
  };

  virtual HRESULT CheckMediaType(const MediaType& type) const = 0;
  // These two are never called at the same time. The type has passed the check.
  virtual void SetMediaType(const MediaType& /*type*/) {}
  virtual HRESULT DoRenderSample(std::span<const std::byte> sample) = 0;
  // Only this one is called without the lock.
  virtual void OnSampleShown(const Timing& /*timing*/) {}

 private:
  class InputPin final : public WithInterfaces<BasicPin, IMemInputPin> {
   public:
    explicit InputPin(Renderer& renderer) : WithInterfaces(renderer, PINDIR_INPUT), renderer_(renderer) {}

    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP ReceiveConnection(IPin* sender, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP EndOfStream() override { return renderer_.EndStream(); }
    STDMETHODIMP BeginFlush() override { return renderer_.SetFlushing(true); }
    STDMETHODIMP EndFlush() override { return renderer_.SetFlushing(false); }

    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator*, BOOL) override { return S_OK; }
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    STDMETHODIMP Receive(IMediaSample* sample) override { return sample ? renderer_.Receive(*sample) : E_POINTER; }
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* received) override;
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

   private:
    Renderer& renderer_;
  };

  HRESULT ChangeType(const MediaType& type);
  HRESULT Receive(IMediaSample& sample);
  HRESULT Render(IMediaSample& sample);
  std::optional<Timing> WaitUntilDue(IMediaSample& sample, std::unique_lock<std::mutex>& lock);
  HRESULT EndStream();
  HRESULT SetFlushing(bool flushing);
  bool IsCued();
  void ReportEnd(std::unique_lock<std::mutex>& lock);
  void ForgetStream();

  InputPin pin_{*this};
  ComPtr<IUnknown> seeking_;  // The system's pass-through, aggregated.

  std::condition_variable changed_;
  REFERENCE_TIME start_ = 0;  // The clock's time at the stream's time 0.
  bool flushing_ = false;
  bool hasSample_ = false;
  bool ended_ = false;
  int interruptions_ = 0;  // Stops and flushes, which drop a sample that is being held.
};

}  // namespace varur::direct_show
