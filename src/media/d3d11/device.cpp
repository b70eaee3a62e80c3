/*
 * Loads d3d11.dll and dxgi.dll at run time and builds from them a factory, then a device and its
 * immediate context on a chosen adapter. Device::Create runs these steps in order and stops at the
 * first that fails, since the later ones use what the earlier ones stored in the members. The
 * destructor releases the objects before the libraries, and ends by logging how many counted
 * objects are still alive.
 */
#include "media/d3d11/device.h"

#include <dxgi1_6.h>

#include <iterator>
#include <utility>

#include "media/d3d11/adapters.h"
#include "media/graphics/device_log.h"
#include "media/graphics/win/counted_ptr.h"
#include "media/window/window.h"

namespace varur::d3d11 {
namespace {

// Outlasts the device, so that a window on no monitor stays with its adapter.
int adapterIndex = 0;

template <typename Function>
Function* FindLogged(const std::function<void*(const char*)>& find, const char* name) {
  Function* function = nullptr;
  // The lambda's result is the pointer itself, so a missing function counts as a failed step and
  // the caller gets null.
  LoggedStep(Format(u"API %s のアドレスを取得します.... ", name),
             [&] { return function = reinterpret_cast<Function*>(find(name)); });
  return function;
}

template <typename Interface>
bool Supports(IUnknown& object) {
  // Holds the reference that a successful query adds and gives it back on return, so the object's
  // count ends as it began.
  ComPtr<Interface> form;
  return SUCCEEDED(object.QueryInterface(IID_PPV_ARGS(&form)));
}

// Only for the log, where it tells how recent the driver is.
void LogAdapterVersions(IDXGIAdapter& adapter) {
  int version = 0;
  for (const auto supports :
       {Supports<IDXGIAdapter1>, Supports<IDXGIAdapter2>, Supports<IDXGIAdapter3>, Supports<IDXGIAdapter4>}) {
    // The list runs from old to new, so the first interface that is missing ends the search.
    if (!LoggedStep(Format(u"IDXGIAdapter%d を取得します.... ", ++version), [&] { return supports(adapter); })) return;
  }
}

void LogLiveObjectCounts() {
  const std::pair<const char16_t*, int> counts[] = {
      {u"ID3D11Buffer", CountedPtr<ID3D11Buffer>::LiveCount()},
      {u"ID3D11Texture2D", CountedPtr<ID3D11Texture2D>::LiveCount()},
      {u"ID3D11Texture3D", CountedPtr<ID3D11Texture3D>::LiveCount()},
      {u"ID3D11ShaderResourceView", CountedPtr<ID3D11ShaderResourceView>::LiveCount()},
      {u"ID3D11RenderTargetView", CountedPtr<ID3D11RenderTargetView>::LiveCount()},
      {u"ID3D11DepthStencilView", CountedPtr<ID3D11DepthStencilView>::LiveCount()},
      {u"ID3D11InputLayout", CountedPtr<ID3D11InputLayout>::LiveCount()},
      {u"ID3D11VertexShader", CountedPtr<ID3D11VertexShader>::LiveCount()},
      {u"ID3D11PixelShader", CountedPtr<ID3D11PixelShader>::LiveCount()},
      {u"ID3D11BlendState", CountedPtr<ID3D11BlendState>::LiveCount()},
      {u"ID3D11DepthStencilState", CountedPtr<ID3D11DepthStencilState>::LiveCount()},
      {u"ID3D11RasterizerState", CountedPtr<ID3D11RasterizerState>::LiveCount()},
      {u"ID3D11SamplerState", CountedPtr<ID3D11SamplerState>::LiveCount()}};

  AddLogTextU16(u"Direct3D11 のオブジェクト数を出力\n");
  int total = 0;
  for (const auto& [name, count] : counts) {
    if (count > 0) AddLogFormatU16(u"%s : %d", name, count);
    total += count;
  }
  AddLogFormatU16(u"Direct3D11 のオブジェクト合計数 : %d", total);
}

}  // namespace

Device::~Device() {
  if (context_) {
    // A context keeps what is bound to it alive, so everything is unbound first; Flush then lets
    // Direct3D carry out the destructions it has put off.
    context_->ClearState();
    context_->Flush();
  }
  context_.Reset();
  device_.Reset();
  factory2_.Reset();
  factory_.Reset();
  // The libraries go only after the interfaces above, whose code lies in them. The line is logged
  // only if a library was loaded, so a Create that stopped early is undone correctly too.
  if (std::exchange(direct3D_, {})) AddLogTextU16(u"d3d11.dll の解放 1\n");
  if (std::exchange(dxgi_, {})) AddLogTextU16(u"dxgi.dll の解放 1\n");
  LogLiveObjectCounts();
}

bool Device::Create() {
  const auto load = [](DynamicLibrary& library, const char16_t* name) {
    return LoggedStep(Format(u"%s の読み込み.... ", name), [&] { return bool(library = DynamicLibrary(name)); });
  };
  if (!load(direct3D_, u"d3d11.dll") || !load(dxgi_, u"dxgi.dll") ||
      !CreateFactory([this](const char* name) { return dxgi_.Find<void>(name); }) || !CreateOnAdapter()) {
    return false;
  }
  LimitFrameLatency();
  return true;
}

bool Device::CreateFactory(const std::function<void*(const char*)>& find) {
  // A repeated call starts from nothing, so an earlier factory2_ cannot remain when an older
  // function makes the new factory.
  factory2_.Reset();
  factory_.Reset();
  // Each version's interface begins with the first one's, so one pointer holds any of them.
  const auto tryVersion = [&]<typename... Flags>(const char* function, const char* name, REFIID id, Flags... flags) {
    // Flags is a lone UINT for CreateDXGIFactory2 and empty for the other two, which yields both
    // signatures from one template.
    auto* const create = FindLogged<HRESULT WINAPI(Flags..., REFIID, void**)>(find, function);
    return create && LoggedStep(Format(u"%s を作成します.... ", name), [&] {
             return SUCCEEDED(create(flags..., id, reinterpret_cast<void**>(factory_.ReleaseAndGetAddressOf())));
           });
  };
  if (tryVersion("CreateDXGIFactory2", "IDXGIFactory2", __uuidof(IDXGIFactory2), UINT{0})) {
    factory_.As(&factory2_);
  } else if (!tryVersion("CreateDXGIFactory1", "IDXGIFactory1", __uuidof(IDXGIFactory1)) &&
             !tryVersion("CreateDXGIFactory", "IDXGIFactory", __uuidof(IDXGIFactory))) {
    return false;
  }
  // Goes to the log only; the result does not decide whether creation succeeds.
  LoggedStep(u"API CreateDXGIFactory6 のアドレスを取得します.... ", [&] { return Supports<IDXGIFactory6>(Factory()); });
  return true;
}

bool Device::CreateOnAdapter() {
  const std::span<const AdapterRecord> adapters = ListAdaptersAndOutputs(Factory());
  if (!IsExclusiveFullScreen()) SetDesktopCompositionEnabled(true);
  auto* const create = FindLogged<decltype(D3D11CreateDevice)>(
      [this](const char* name) { return direct3D_.Find<void>(name); }, "D3D11CreateDevice");
  if (!create) return false;

  adapterIndex = ChooseAdapter(adapters, adapterIndex, GetWindowLayout().client);
  ComPtr<IDXGIAdapter> adapter;
  if (!LoggedStep(u"IDXGIAdapter を取得します.... ", [&] { return adapter = OpenAdapter(Factory(), adapterIndex); })) {
    return false;
  }
  // Without a record for the index the name stays as it was, and creation goes on.
  if (adapterIndex < std::ssize(adapters)) adapterName_.assign(adapters[adapterIndex].description);
  LogAdapterVersions(*adapter.Get());

  AddLogTextU16(u"Direct3D 11 FeatureLevel 11_0 以上を対象とします\n");
  return LoggedStep(u"ID3D11Device オブジェクトを取得します.... ", [&] {
    constexpr D3D_FEATURE_LEVEL kLevels[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0};
    // Direct3D demands the UNKNOWN driver type when an adapter is given. SINGLETHREADED turns off
    // the runtime's locking, so calls from several threads at once are not allowed. Only S_OK
    // passes; another success code counts as failure.
    return create(adapter.Get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr, D3D11_CREATE_DEVICE_SINGLETHREADED, kLevels,
                  std::size(kLevels), D3D11_SDK_VERSION, &device_, &featureLevel_, &context_) == S_OK;
  });
}

void Device::LimitFrameLatency() {
  ComPtr<IDXGIDevice1> queue;
  // The device works without this interface too, so a failure here is not passed on to Create.
  if (!LoggedStep(u"IDXGIDevice1 を取得します.... ", [&] { return SUCCEEDED(device_.As(&queue)); })) return;
  // Lets at most one frame wait in the queue, which shortens the time from input to picture.
  queue->SetMaximumFrameLatency(1);
  AddLogTextU16(u"IDXGIDevice1->SetMaximunFrameLatency( 1 ); を実行しました\n");
}

}  // namespace varur::d3d11
