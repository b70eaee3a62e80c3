/*
 * Makes the Direct3D 9 device for the selected display and answers questions about what it can do.
 * Create loads the library, gets the Ex interface or the plain one, and tries screen modes until a
 * device is made; each try describes the swap chain anew from the shared ScreenMode, which the
 * tries may change. With a device in hand, it clears the swap chain and reads the capabilities, on
 * which the later queries and the log rely. A refusal of the Ex device is remembered for the whole
 * process, so later devices go straight to the plain interface.
 */
#include "media/d3d9/device.h"

#include <algorithm>
#include <string_view>

#include "media/base/matrix.h"
#include "media/graphics/device_log.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/screen.h"
#include "media/graphics/vertical_blank.h"
#include "media/window/win/hwnd.h"
#include "media/window/win/optional_functions.h"

namespace varur::d3d9 {
namespace {

constexpr DWORD kTextureSideIfUnknown = 256;
constexpr Size kFallbackSizes[] = {{800, 600}, {1024, 768}};
// Enough to reach every buffer of the swap chain.
constexpr int kBlankPresents = 3;

// Both last as long as the process.
ShaderModel shaderModelLimit = ShaderModel::k3;
bool exDeviceRefused = false;

ShaderModel ShaderModelOfCaps(const D3DCAPS9& caps) {
  return CommonShaderModel(caps.VertexShaderVersion, caps.PixelShaderVersion);
}

// The system may number its monitors and its adapters differently.
UINT AdapterOfSelectedDisplay(IDirect3D9& direct3D) {
  const MonitorInfo* const display = GetDisplayInUse();
  // Adapters are matched by monitor handle. If no display is selected or none matches, the default
  // adapter is used.
  for (UINT adapter = 0; display && adapter < direct3D.GetAdapterCount(); ++adapter) {
    if (direct3D.GetAdapterMonitor(adapter) == display->monitor) return adapter;
  }
  return D3DADAPTER_DEFAULT;
}

// The size is held in two places, the screen mode and the matrix code, which must change together.
void SetScreenSize(Size size) {
  CurrentScreenMode().size = size;
  SetMatrixScreenSize(size);
}

}  // namespace

// ReadCaps applies the limit, so it takes effect with the next device and leaves the present one
// as it is.
void LimitShaderModel(ShaderModel highest) { shaderModelLimit = highest; }

Device::~Device() {
  // The objects are released by hand, from the swap chain up to the interface, because their code
  // lives in d3d9.dll: they must be gone before library_ unloads it, which happens after this
  // body.
  swapChain_.Reset();
  if (device_) AddLogTextU16(u"Direct3DDevice9 の解放 2\n");
  device_.Reset();
  direct3DEx_.Reset();
  direct3D_.Reset();
  ReleaseVerticalBlankWaits();
  if (library_) AddLogTextU16(u"d3d9.dll の解放 1\n");
}

bool Device::Create() {
  library_ = DynamicLibrary(u"d3d9.dll");
  if (!library_) return Fail(u"d3d9.dll の読み込みに失敗しました");
  if (SetupVerticalBlankWaits() < 0 || !CreateDirect3D()) return false;
  ScreenMode& screen = CurrentScreenMode();
  const ScreenMode wanted = screen;
  // The tries write into the current screen mode. If one succeeds, the mode it reached stays, so
  // the screen may end up with another size than was asked for.
  Attempt attempt = CreateInFirstWorkingMode();
  // With the flag set, CreateDirect3D skips the Ex interface, so the second round runs on the
  // plain one and cannot end here again.
  if (attempt == Attempt::kExRefused) {
    exDeviceRefused = true;
    attempt = CreateDirect3D() ? CreateInFirstWorkingMode() : Attempt::kRefused;
  }
  if (attempt != Attempt::kMade) {
    // Software drawing comes next, and can have what was asked for.
    screen = wanted;
    // The assignment above restored only the screen mode; this also gives the matrix code its old
    // size back.
    SetScreenSize(wanted.size);
    return false;
  }

  ClearSwapChain();
  if (FAILED(device_->GetSwapChain(0, &swapChain_))) return false;
  MeasureRefreshPeriod();
  AddLogTextU16(u"成功\n");
  ReadCaps();
  return true;
}

bool Device::CreateDirect3D() {
  direct3DEx_.Reset();
  direct3D_.Reset();
  if (IsDirect3D9ExAllowed() && !exDeviceRefused) {
    AddLogTextU16(u"IDirect3D9Ex オブジェクトを取得します.... ");
    auto* const create = library_.Find<decltype(Direct3DCreate9Ex)>("Direct3DCreate9Ex");
    // The Ex interface derives from the plain one, so the rest of the class can make its common
    // calls through direct3D_ whichever was found. direct3DEx_ is left set as the sign that
    // CreateDeviceEx is to be used.
    if (create && create(D3D_SDK_VERSION, &direct3DEx_) == S_OK) direct3D_ = direct3DEx_.Get();
  }
  if (!direct3D_) {
    AddLogTextU16(u"IDirect3D9 オブジェクトを取得します.... ");
    // Direct3DCreate9 returns a pointer whose reference already belongs to the caller. It is
    // stored directly, since an assignment would add a second reference that nobody releases.
    auto* const create = library_.Find<decltype(Direct3DCreate9)>("Direct3DCreate9");
    if (!create) return Fail(u"Direct3DCreate9 APIのアドレス取得に失敗しました");
    *direct3D_.GetAddressOf() = create(D3D_SDK_VERSION);
    if (!direct3D_) return Fail(u"IDirect3D9 オブジェクトの取得に失敗しました");
  }
  AddLogTextU16(u"成功\n");
  adapter_ = AdapterOfSelectedDisplay(*direct3D_.Get());
  return true;
}

// A refused Ex device ends the tries at once: the plain interface starts them again from the mode reached.
Device::Attempt Device::CreateInFirstWorkingMode() {
  ScreenMode& screen = CurrentScreenMode();
  // In exclusive full screen on the plain interface, 640 x 480 with 16 bits is followed by the
  // same size with 32 bits, then by 800 x 600 and 1024 x 768, both with 32. In a window
  // DescribeSwapChain sets the depth from the desktop again, so there only the size changes.
  Attempt attempt = CreateDevice();
  if (attempt == Attempt::kRefused) {
    screen.colorBits = 32;
    attempt = CreateDevice();
  }
  for (const Size size : kFallbackSizes) {
    if (attempt != Attempt::kRefused) break;
    SetScreenSize(size);
    attempt = CreateDevice();
  }
  return attempt;
}

Device::Attempt Device::CreateDevice() {
  // A mode that cannot be described counts as a plain refusal even with the Ex interface, so the
  // next mode is still tried.
  if (!DescribeSwapChain()) return Attempt::kRefused;
  direct3D_->GetDeviceCaps(adapter_, D3DDEVTYPE_HAL, &adapterCaps_);
  const char16_t* const suffix = IsEx() ? u"Ex" : u"";
  AddLogTextU16(Format(u"IDirect3DDevice9%s オブジェクトを取得します.... ", suffix));

  // Mixed processing is tried only if the adapter has a usable shader model. If it is refused,
  // software processing gets its turn before the mode is given up.
  hardwareVertices_ =
      ShaderModelOfCaps(adapterCaps_) != ShaderModel::kNone && TryCreateDevice(D3DCREATE_MIXED_VERTEXPROCESSING);
  if (!hardwareVertices_ && !TryCreateDevice(D3DCREATE_SOFTWARE_VERTEXPROCESSING)) {
    AddLogFormatU16(u"Direct3DDevice9%s の作成に失敗しました", suffix);
    return IsEx() ? Attempt::kExRefused : Attempt::kRefused;
  }
  AddLogTextU16(hardwareVertices_ ? u"ハードウエア頂点演算を使用します\n" : u"ソフトウエア頂点演算を使用します\n");
  return Attempt::kMade;
}

bool Device::DescribeSwapChain() {
  ScreenMode& screen = CurrentScreenMode();
  parameters_ = {.BackBufferCount = 1,
                 .hDeviceWindow = AsHwnd(GetOutputWindow()),
                 .Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER,
                 .PresentationInterval =
                     static_cast<UINT>(screen.waitForVBlank ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE)};
  if (IsExclusiveFullScreen()) return DescribeFullScreen();

  // In a window and in borderless full screen the back buffer takes the desktop's format, and the
  // screen mode is corrected to match. An unlisted format leaves colorBits as it was.
  D3DDISPLAYMODE desktop{};
  direct3D_->GetAdapterDisplayMode(adapter_, &desktop);
  switch (desktop.Format) {
    case D3DFMT_X8R8G8B8: screen.colorBits = 32; break;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: screen.colorBits = 16; break;
    default: break;
  }
  const Size size = IsWindowMode() ? screen.size : ChooseFullScreenMode().size;
  parameters_.BackBufferWidth = size.width;
  parameters_.BackBufferHeight = size.height;
  parameters_.BackBufferFormat = desktop.Format;
  // COPY allows only one back buffer, which is what BackBufferCount asks for.
  parameters_.SwapEffect = D3DSWAPEFFECT_COPY;
  parameters_.Windowed = TRUE;
  SetDesktopCompositionEnabled(true);
  return true;
}

bool Device::DescribeFullScreen() {
  const auto [size, colorBits, refreshRate] = ChooseFullScreenMode();
  if (colorBits == 32) {
    parameters_.BackBufferFormat = D3DFMT_X8R8G8B8;
  } else if (colorBits == 16) {
    // Not every adapter offers 16-bit modes with six green bits; the others get five bits for each
    // colour.
    const bool sixGreenBits = direct3D_->GetAdapterModeCount(adapter_, D3DFMT_R5G6B5) != 0;
    parameters_.BackBufferFormat = sixGreenBits ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5;
  } else {
    return Fail(u"非対応のバックバッファービット深度が指定されました");
  }
  parameters_.BackBufferWidth = size.width;
  parameters_.BackBufferHeight = size.height;
  parameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters_.FullScreen_RefreshRateInHz = refreshRate;
  AddLogFormatU16(u"画面解像度を %u x %u  リフレッシュレートを %dHz に変更します", size.width, size.height,
                  refreshRate);
  SetDesktopCompositionEnabled(false);
  // Before Vista there is no composition to switch off, and nothing to say.
  if (GetOptionalWindowFunctions().enableComposition) AddLogTextU16(u"Desktop Window Manager を無効にしました\n");
  return true;
}

bool Device::TryCreateDevice(DWORD vertexProcessing) {
  // Otherwise the x87 unit drops to single precision, and the game would calculate differently on this back end.
  const DWORD flags = vertexProcessing | D3DCREATE_FPU_PRESERVE;
  D3DPRESENT_PARAMETERS parameters = parameters_;  // the call writes into them
  // MainHwnd() is the focus window. The picture goes to hDeviceWindow, the output window, which
  // may be another one.
  if (!IsEx()) {
    return SUCCEEDED(direct3D_->CreateDevice(adapter_, D3DDEVTYPE_HAL, MainHwnd(), flags, &parameters, &device_));
  }

  D3DDISPLAYMODEEX mode{sizeof mode,
                        parameters.BackBufferWidth,
                        parameters.BackBufferHeight,
                        parameters.FullScreen_RefreshRateInHz,
                        parameters.BackBufferFormat,
                        D3DSCANLINEORDERING_PROGRESSIVE};
  ComPtr<IDirect3DDevice9Ex> device;
  // The mode must be null for a windowed device. In full screen it has to agree with the size,
  // format and refresh rate in the parameters, from which it was filled.
  if (FAILED(direct3DEx_->CreateDeviceEx(adapter_, D3DDEVTYPE_HAL, MainHwnd(), flags, &parameters,
                                         parameters.Windowed ? nullptr : &mode, &device))) {
    return false;
  }
  // At most one frame may wait in the queue, so the picture does not lag behind the input. The
  // plain interface has no such call.
  device->SetMaximumFrameLatency(1);
  device_ = device.Get();
  return true;
}

void Device::ClearSwapChain() {
  // If the picture is scaled with borders left over, these are black; the background colour is
  // used only in a window or with whole multiples.
  const bool unscaled = IsWindowMode() || QueryFullScreenResolutionMode() == FullScreenResolution::kWholeMultiple;
  const D3DCOLOR color = unscaled ? ToDeviceColor(GetDrawState().background) : 0;
  // Runs four times: a clear, then three rounds of present and clear. The last clear leaves the
  // buffer that is drawn next clean as well.
  for (int present = 0; present <= kBlankPresents; ++present) {
    if (present > 0) device_->Present(nullptr, nullptr, parameters_.hDeviceWindow, nullptr);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1, 0);
  }
}

void Device::ReadCaps() {
  device_->GetDeviceCaps(&caps_);
  // A driver that reports 0 would otherwise make every texture too large.
  if (caps_.MaxTextureWidth == 0) caps_.MaxTextureWidth = kTextureSideIfUnknown;
  if (caps_.MaxTextureHeight == 0) caps_.MaxTextureHeight = kTextureSideIfUnknown;
  // The limit can only lower the model, not raise it above what the device has.
  shaderModel_ = std::min(ShaderModelOfCaps(caps_), shaderModelLimit);
}

std::optional<Rect> Device::AdapterMonitorArea() const {
  MONITORINFOEXW monitor{};
  monitor.cbSize = sizeof monitor;
  const HMONITOR handle = direct3D_->GetAdapterMonitor(adapter_);
  if (!handle || !GetMonitorInfoW(handle, &monitor)) return std::nullopt;
  return FromWindows(monitor.rcMonitor);
}

// Depth formats are tested as surfaces, and must also work together with a target in the back
// buffer's format. Any other usage is tested as a texture.
bool Device::Supports(D3DFORMAT format, DWORD usage) const {
  const bool depth = usage == D3DUSAGE_DEPTHSTENCIL;
  const D3DFORMAT screen = BackBufferFormat();
  return direct3D_->CheckDeviceFormat(adapter_, D3DDEVTYPE_HAL, screen, usage,
                                      depth ? D3DRTYPE_SURFACE : D3DRTYPE_TEXTURE, format) == D3D_OK &&
         (!depth || direct3D_->CheckDepthStencilMatch(adapter_, D3DDEVTYPE_HAL, screen, screen, format) == D3D_OK);
}

Multisampling Device::AdjustMultisampling(D3DFORMAT format, Multisampling wanted) const {
  const auto qualityLevels = [&](D3DFORMAT tested, D3DMULTISAMPLE_TYPE type) {
    DWORD levels = 0;
    const HRESULT result =
        direct3D_->CheckDeviceMultiSampleType(adapter_, D3DDEVTYPE_HAL, tested, parameters_.Windowed, type, &levels);
    return SUCCEEDED(result) ? levels : 0;
  };
  // Counts down from the wanted type until both the format and a D16 depth buffer allow it, as
  // colour and depth must be multisampled alike. If 8 samples are wanted and 4 is the first type
  // with a quality level, having just one, the result is 4 samples of quality 0.
  for (int samples = std::min<int>(wanted.type, D3DMULTISAMPLE_16_SAMPLES); samples > 0; --samples) {
    const auto type = static_cast<D3DMULTISAMPLE_TYPE>(samples);
    const DWORD levels = std::min(qualityLevels(format, type), qualityLevels(D3DFMT_D16, type));
    if (levels > 0) return {type, std::min(wanted.quality, levels - 1)};
  }
  // Also reached at once if no multisampling was wanted.
  return {};
}

void Device::LogDriver() const {
  D3DADAPTER_IDENTIFIER9 identifier{};
  direct3D_->GetAdapterIdentifier(adapter_, 0, &identifier);
  // The plus signs turn the character arrays into pointers for Format.
  AddLogTextA(Format("Driver:%s  Description:%s\n", +identifier.Driver, +identifier.Description));
}

void Device::LogLimits() const {
  AddLogFormatU16(u"一度に描画できるプリミティブの最大数:%d", caps_.MaxPrimitiveCount);
  AddLogFormatU16(u"対応している最大頂点インデックス:%d", caps_.MaxVertexIndex);
  AddLogFormatU16(u"同時にレンダリングできるバッファの数:%d",
                  std::min<int>(caps_.NumSimultaneousRTs, kMaxRenderTargets));
  AddLogFormatU16(u"最大テクスチャサイズ　幅:%d 高さ:%d", caps_.MaxTextureWidth, caps_.MaxTextureHeight);
  AddLogFormatU16(u"テクスチャステージテンポラリレジスタ：%s",
                  HasMiscCap(D3DPMISCCAPS_TSSARGTEMP) ? u"使用可" : u"使用不可");
  AddLogFormatU16(u"減算合成のハードウェア対応：%s",
                  HasMiscCap(D3DPMISCCAPS_BLENDOP) ? u"ネイティブ" : u"エミュレート");
  // With software processing caps_ describes the emulated vertex shaders, so the hardware's own
  // version has to come from adapterCaps_, read before the device was made.
  AddLogFormatU16(u"ハードウェア頂点シェーダーバージョンコード：%x",
                  ShaderModelOf((hardwareVertices_ ? caps_ : adapterCaps_).VertexShaderVersion));
  AddLogFormatU16(
      u"エミュレーション頂点シェーダーバージョンコード：%s",
      hardwareVertices_ ? u"エミュレーション無し" : Format(u"%x", ShaderModelOf(caps_.VertexShaderVersion)));
  AddLogFormatU16(u"ピクセルシェーダーバージョンコード：%x", ShaderModelOf(caps_.PixelShaderVersion));
}

}  // namespace varur::d3d9
