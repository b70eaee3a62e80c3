/*
 * Implements the common COM side of a DirectShow filter with a single pin. Filter keeps its state,
 * clock, name and graph, while BasicPin keeps the peer and the type agreed with it. Both guard
 * what can change with a mutex and hand out interfaces through HandOut. One Enumerator template
 * serves for the pin and for the offered media type.
 */
#include "media/audio/win/direct_show/filter.h"

#include <algorithm>

namespace varur::direct_show {
namespace {

constexpr std::wstring_view kPinName = L"Pin";

HRESULT Give(const ComPtr<IPin>& pin, IPin** out) { return HandOut(pin.Get(), out); }

// The record comes from CoTaskMemAlloc because the COM caller is the one to free it.
HRESULT Give(const MediaType& type, AM_MEDIA_TYPE** out) {
  *out = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  return *out ? type.CopyTo(**out) : E_OUTOFMEMORY;
}

// Enumerates one item, or none.
template <typename Interface, typename Item, typename Out>
class Enumerator final : public ComObject<Interface> {
 public:
  explicit Enumerator(std::optional<Item> item, bool passed = false) : item_(std::move(item)), passed_(passed) {}

  // Asked for 3 with the item still to come, it gives 1 and S_FALSE; asked again, 0 and S_FALSE.
  // Asking for 0 succeeds and moves nothing.
  STDMETHODIMP Next(ULONG wanted, Out** out, ULONG* fetched) override {
    if (!out) return E_POINTER;
    const ULONG count = Pass(wanted);
    if (fetched) *fetched = count;
    if (count == 1 && FAILED(Give(*item_, out))) return E_OUTOFMEMORY;
    return count == wanted ? S_OK : S_FALSE;
  }

  STDMETHODIMP Skip(ULONG count) override { return Pass(count) == count ? S_OK : S_FALSE; }

  STDMETHODIMP Reset() override {
    passed_ = false;
    return S_OK;
  }

  STDMETHODIMP Clone(Interface** copy) override {
    return HandOut(MakeComObject<Enumerator>(item_, passed_).Get(), copy);
  }

 private:
  // Returns 1 when this call passes the item, otherwise 0. The exchange stands last so that a
  // request for 0 does not mark the item as passed.
  ULONG Pass(ULONG wanted) { return wanted > 0 && item_ && !std::exchange(passed_, true); }

  const std::optional<Item> item_;
  bool passed_;
};

template <std::size_t kRoom>
void CopyName(std::wstring_view name, WCHAR (&target)[kRoom]) {
  // Cuts a name that is too long, keeping one place for the terminator: in a room of 128 at most
  // 127 characters are copied, and "Pin" is ended at index 3.
  target[name.copy(target, kRoom - 1)] = L'\0';
}

}  // namespace

HRESULT Filter::QueryInterface(REFIID id, void** object) {
  // IBaseFilter derives from both of these, so its pointer answers for them.
  const bool baseOfFilter = id == IID_IMediaFilter || id == IID_IPersist;
  return ComObject::QueryInterface(baseOfFilter ? IID_IBaseFilter : id, object);
}

HRESULT Filter::GetClassID(CLSID* id) {
  *id = classId_;
  return S_OK;
}

HRESULT Filter::EnterState(FILTER_STATE state) {
  const std::scoped_lock lock(mutex_);
  state_ = state;
  return S_OK;
}

// The timeout is ignored: the stored state is returned without waiting for any change to finish.
HRESULT Filter::GetState(DWORD, FILTER_STATE* state) {
  const std::scoped_lock lock(mutex_);
  *state = state_;
  return S_OK;
}

HRESULT Filter::SetSyncSource(IReferenceClock* clock) {
  const std::scoped_lock lock(mutex_);
  clock_ = clock;
  return S_OK;
}

HRESULT Filter::GetSyncSource(IReferenceClock** clock) {
  // Held until HandOut is done, so that SetSyncSource cannot replace the clock in between.
  const std::scoped_lock lock(mutex_);
  return HandOut(clock_.Get(), clock);
}

HRESULT Filter::EnumPins(IEnumPins** pins) {
  return HandOut(MakeComObject<Enumerator<IEnumPins, ComPtr<IPin>, IPin>>(ComPtr<IPin>(&Pin())).Get(), pins);
}

HRESULT Filter::FindPin(LPCWSTR id, IPin** pin) {
  const bool found = id == kPinName;
  HandOut(found ? &Pin() : nullptr, pin);
  return found ? S_OK : VFW_E_NOT_FOUND;
}

HRESULT Filter::QueryFilterInfo(FILTER_INFO* info) {
  // One lock over both, so that the name and the graph come from the same JoinFilterGraph call.
  const std::scoped_lock lock(mutex_);
  CopyName(name_, info->achName);
  return HandOut(graph_, &info->pGraph);
}

HRESULT Filter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
  const std::scoped_lock lock(mutex_);
  graph_ = graph;
  name_ = name ? name : L"";
  return S_OK;
}

// Returns a counted reference, so the peer stays alive for the caller even if the pin is
// disconnected meanwhile.
ComPtr<IPin> BasicPin::Peer() {
  const std::scoped_lock lock(mutex_);
  return peer_;
}

std::optional<MediaType> BasicPin::ConnectedType() {
  const std::scoped_lock lock(mutex_);
  return type_;
}

HRESULT BasicPin::Attach(IPin* peer, const MediaType& type) {
  const std::scoped_lock lock(mutex_);
  // A connected pin must be disconnected first; the peer and its type are only set and cleared
  // together.
  if (peer_) return VFW_E_ALREADY_CONNECTED;
  peer_ = peer;
  type_ = type;
  return S_OK;
}

HRESULT BasicPin::Disconnect() {
  ComPtr<IPin> peer;  // Released after the lock.
  const std::scoped_lock lock(mutex_);
  peer.Swap(peer_);
  type_.reset();
  return peer ? S_OK : S_FALSE;
}

HRESULT BasicPin::ConnectedTo(IPin** peer) {
  if (const HRESULT result = HandOut(Peer().Get(), peer); FAILED(result)) return result;
  // Relies on HandOut succeeding with a null peer and storing null.
  return *peer ? S_OK : VFW_E_NOT_CONNECTED;
}

HRESULT BasicPin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
  *type = {};
  const std::optional<MediaType> connected = ConnectedType();
  return connected ? connected->CopyTo(*type) : VFW_E_NOT_CONNECTED;
}

HRESULT BasicPin::QueryPinInfo(PIN_INFO* info) {
  CopyName(kPinName, info->achName);
  info->dir = direction_;
  return HandOut(&filter_, &info->pFilter);
}

HRESULT BasicPin::QueryDirection(PIN_DIRECTION* direction) {
  *direction = direction_;
  return S_OK;
}

HRESULT BasicPin::QueryId(LPWSTR* id) {
  *id = static_cast<LPWSTR>(CoTaskMemAlloc((kPinName.size() + 1) * sizeof(WCHAR)));
  if (!*id) return E_OUTOFMEMORY;
  *std::ranges::copy(kPinName, *id).out = L'\0';
  return S_OK;
}

HRESULT BasicPin::EnumMediaTypes(IEnumMediaTypes** types) {
  return HandOut(MakeComObject<Enumerator<IEnumMediaTypes, MediaType, AM_MEDIA_TYPE>>(offeredType_).Get(), types);
}

}  // namespace varur::direct_show
