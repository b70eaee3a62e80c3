/*
 * Mirrors the input method's candidate list into the ImeState that Start is given. Start activates
 * the framework's thread manager and registers a UiElementSink with it. The framework then calls
 * the sink as an element begins, changes or ends; the sink looks the element up by its id and
 * rereads the whole list into the state, or clears it once the last open list has ended.
 */
#include "media/text_entry/win/text_services.h"

#include <utility>

#include "media/base/win/wide.h"

// COM objects are destroyed through Release.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace varur {

// The framework's candidate-list element, which our toolchain's headers lack, as far as the last method that we call.
struct TsfCandidateList : ITfUIElement {
  static constexpr IID kId{0xEA1EA138, 0x19DF, 0x11D7, {0xA6, 0xD2, 0x00, 0x06, 0x5B, 0x84, 0x43, 0x5C}};

  // These declarations stand for the slots of a COM vtable, so their order and signatures must
  // stay as they are. The first two are not called here, but hold the places before GetCount.
  STDMETHOD(GetUpdatedFlags)(DWORD* flags) = 0;
  STDMETHOD(GetDocumentMgr)(ITfDocumentMgr** manager) = 0;
  STDMETHOD(GetCount)(UINT* count) = 0;
  STDMETHOD(GetSelection)(UINT* index) = 0;
  STDMETHOD(GetString)(UINT index, BSTR* text) = 0;
};

namespace {

// Activates only the text services that can leave their display to the program.
constexpr DWORD kUiElementsOnly = 4;

ImeCandidates FetchTsfCandidateList(TsfCandidateList& list) {
  UINT selection = 0;
  UINT count = 0;
  if (FAILED(list.GetSelection(&selection)) || FAILED(list.GetCount(&count))) return {};

  // A selection outside the list falls back to the first entry: with a count of 5, a selection of
  // 7 becomes 0. An empty list also gets 0, so check the texts before using it as an index.
  ImeCandidates candidates{.selection = selection < count ? selection : 0};
  for (UINT index = 0; index < count; ++index) {
    BSTR text = nullptr;
    // An entry that cannot be read still takes its place as empty text, so that the selection
    // keeps pointing at the right one.
    candidates.texts.push_back(ToTracked(SUCCEEDED(list.GetString(index, &text)) && text ? FromWide(text) : u""));
    SysFreeString(text);
  }
  return candidates;
}

class UiElementSink final : public ITfUIElementSink {
 public:
  UiElementSink(ComPtr<ITfUIElementMgr> elements, ImeState& state) : elements_(std::move(elements)), state_(state) {}

  STDMETHODIMP QueryInterface(REFIID id, void** object) override {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (id != __uuidof(IUnknown) && id != __uuidof(ITfUIElementSink)) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }

  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }

  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  STDMETHODIMP BeginUIElement(DWORD id, BOOL* show) override {
    // FALSE keeps the framework from drawing the element itself. It is set before the kind of
    // element is known, so it applies to those that are not candidate lists too.
    if (show) *show = FALSE;
    return WithCandidateList(id, [&](TsfCandidateList& list) {
      ++openLists_;
      state_.candidates = FetchTsfCandidateList(list);
    });
  }

  STDMETHODIMP UpdateUIElement(DWORD id) override {
    return WithCandidateList(id, [&](TsfCandidateList& list) { state_.candidates = FetchTsfCandidateList(list); });
  }

  STDMETHODIMP EndUIElement(DWORD id) override {
    return WithCandidateList(id, [&](TsfCandidateList&) {
      if (openLists_ > 0) --openLists_;
      if (openLists_ == 0) state_.candidates.reset();
    });
  }

 private:
  // Other kinds of element are passed over.
  HRESULT WithCandidateList(DWORD id, auto action) {
    ComPtr<ITfUIElement> element;
    if (FAILED(elements_->GetUIElement(id, &element)) || !element) return E_INVALIDARG;
    ComPtr<TsfCandidateList> list;
    if (SUCCEEDED(element->QueryInterface(TsfCandidateList::kId, &list))) action(*list.Get());
    return S_OK;
  }

  ComPtr<ITfUIElementMgr> elements_;
  ImeState& state_;
  // The creator's reference, which Start passes to its ComPtr with Attach, without a further
  // AddRef.
  ULONG references_ = 1;
  // Candidate lists begun and not yet ended. With two open, the first end leaves 1 and keeps the
  // candidates; the second reaches 0 and clears them.
  int openLists_ = 0;
};

}  // namespace

std::unique_ptr<TextServices> TextServices::Start(ImeState& state) {
  ComPtr<ITfThreadMgrEx> manager;
  TfClientId client;
  if (FAILED(CoCreateInstance(CLSID_TF_ThreadMgr, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&manager))) ||
      FAILED(manager->ActivateEx(&client, kUiElementsOnly)))
    return nullptr;

  // From here on, a failure is undone by the destructor. It calls Deactivate without a null check,
  // so the manager must be stored before the next return.
  std::unique_ptr<TextServices> services(new TextServices);
  services->activeManager_ = manager;
  ComPtr<ITfUIElementMgr> elements;
  if (FAILED(manager.As(&elements)) || FAILED(manager.As(&services->source_))) return nullptr;

  ComPtr<ITfUIElementSink> sink;
  sink.Attach(new UiElementSink(std::move(elements), state));
  if (FAILED(services->source_->AdviseSink(__uuidof(ITfUIElementSink), sink.Get(), &services->sinkCookie_)))
    return nullptr;
  return services;
}

TextServices::~TextServices() {
  if (sinkCookie_ != TF_INVALID_COOKIE) source_->UnadviseSink(sinkCookie_);
  activeManager_->Deactivate();
}

}  // namespace varur
