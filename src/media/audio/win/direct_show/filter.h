// What our DirectShow filters share. Each has a single pin, which lives and is counted with its filter.
#pragma once

#include <dshow.h>

#include <mutex>
#include <optional>
#include <string>

#include "media/audio/win/direct_show/media_type.h"
#include "media/base/win/com_object.h"

namespace varur::direct_show {

// Keeps what a filter graph sets on a filter (state, clock, graph and name) and gives each filter
// one pin, whose references are counted by the filter. The plain state calls all end in
// EnterState, while a subclass that streams overrides them and works under the same mutex_.
// BasicPin refuses connections and stream calls; a subclass opens the ones it needs and records an
// agreed connection with Attach. Peer and ConnectedType then report that connection. The pin has a
// mutex of its own, and Renderer calls Peer while it holds the filter's.
class Filter : public ComObject<IBaseFilter> {
 public:
  virtual IPin& Pin() = 0;

  STDMETHODIMP QueryInterface(REFIID id, void** object) override;
  STDMETHODIMP GetClassID(CLSID* id) override;

  STDMETHODIMP Stop() override { return EnterState(State_Stopped); }
  STDMETHODIMP Pause() override { return EnterState(State_Paused); }
  // The start time is dropped here, so a subclass that times its samples has to override Run and
  // keep it.
  STDMETHODIMP Run(REFERENCE_TIME) override { return EnterState(State_Running); }
  STDMETHODIMP GetState(DWORD timeout, FILTER_STATE* state) override;
  STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
  STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;

  STDMETHODIMP EnumPins(IEnumPins** pins) override;
  STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
  STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
  STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  STDMETHODIMP QueryVendorInfo(LPWSTR*) override { return E_NOTIMPL; }

 protected:
  explicit Filter(REFCLSID classId = CLSID{}) : classId_(classId) {}

  std::mutex mutex_;
  FILTER_STATE state_ = State_Stopped;
  // Null when the graph runs without a clock; Renderer then holds no sample back.
  ComPtr<IReferenceClock> clock_;
  IFilterGraph* graph_ = nullptr;  // Not counted, since the graph holds the filter.

 private:
  HRESULT EnterState(FILTER_STATE state);

  const CLSID classId_;
  std::wstring name_;
};

// A pin that takes part in no connection and no streaming until a subclass says how.
class BasicPin : public ComObject<IPin> {
 public:
  // The filter may still be under construction here, as the pin is its member, so the reference is
  // only stored and not used.
  BasicPin(Filter& filter, PIN_DIRECTION direction, std::optional<MediaType> offeredType = std::nullopt)
      : offeredType_(std::move(offeredType)), filter_(filter), direction_(direction) {}

  // Null, and nothing, while it is not connected.
  ComPtr<IPin> Peer();
  std::optional<MediaType> ConnectedType();

  // A pin is a member of its filter, so a reference to the pin has to keep the whole filter alive.
  // A count of its own would let the filter go while the pin is still in use.
  STDMETHODIMP_(ULONG) AddRef() override { return filter_.AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return filter_.Release(); }

  STDMETHODIMP Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
  STDMETHODIMP ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
  STDMETHODIMP Disconnect() override;
  STDMETHODIMP ConnectedTo(IPin** peer) override;
  STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;

  STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
  STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
  STDMETHODIMP QueryId(LPWSTR* id) override;
  STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
  STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }

  STDMETHODIMP EndOfStream() override { return E_UNEXPECTED; }
  STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
  STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }
  // Accepted and ignored, so a segment's start and rate play no part in when Renderer shows a
  // sample.
  STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

 protected:
  // Fails when it is connected already.
  HRESULT Attach(IPin* peer, const MediaType& type);

  // Empty for a pin that only receives, such as Renderer's. ReaderPin reads it without a test
  // because its constructor fills it in.
  const std::optional<MediaType> offeredType_;

 private:
  Filter& filter_;
  const PIN_DIRECTION direction_;
  std::mutex mutex_;
  ComPtr<IPin> peer_;
  std::optional<MediaType> type_;
};

}  // namespace varur::direct_show
