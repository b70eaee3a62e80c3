#include "media/graphics/system.h"

#include <utility>

#include "media/base/async_load.h"
#include "media/base/clock.h"
#include "media/base/log.h"
#include "media/base/thread.h"
#include "media/graphics/backend.h"
#include "media/graphics/backend_choice.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/filters/level_curve.h"
#include "media/graphics/filters/pass_chain.h"
#include "media/graphics/graph_build.h"
#include "media/graphics/listeners.h"
#include "media/graphics/present.h"
#include "media/graphics/software_painter.h"
#include "media/window/message_pump.h"
#include "media/window/screen_mode.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();

// Enough to flush whatever was in the buffers of any swap chain.
constexpr int kBlankFramesAtStartUp = 6;

bool started = false;
std::unique_ptr<Backend> backend;

ScreenColorLayout SoftwareColorLayout() {
  const bool deep = MemImgFormatFor(GetScreenColorBitDepth()) == MemImgFormat::kXrgb8888;
  return deep ? ScreenColorLayout::kSoftware32 : ScreenColorLayout::kSoftware16;
}

// Text is written into the font work images glyph by glyph, down the rows of a glyph in turn. Rows a multiple of
// 1,024 bytes apart, as on the usual screens, share a few sets of the processor's cache and push each other out, so
// those rows are made a line of the cache longer.
constexpr int kFontWorkRowPadding = 64;

int CreateScreenImages() {
  const auto create = [](MemImg& image, bool alpha, int rowPadding = 0) {
    const MemImgLayout layout{.format = MemImgFormatFor(GetScreenColorBitDepth()), .alpha = alpha};
    const Size size = GetScreenSizeOrDefault();
    const int padding = rowPadding / MemImgColorFormat(layout).bytesPerPixel;
    image = MemImg::Setup({size.width + padding, size.height}, layout)
                .and_then([&](const MemImg& whole) { return whole.MakeView(Rect::At({}, size)); })
                .value_or(MemImg());
    if (image.IsReady()) image.FillRaw(0);
    return image.IsReady();
  };
  ScreenImages& images = GetScreenImages();
  if (!create(images.screen, false)) return AddLogTextFail(u"仮画面用の MemImg の作成に失敗しました\n");
  if (!create(images.auxiliary, false) || !create(images.fontWork, false, kFontWorkRowPadding) ||
      !create(images.fontWorkWithAlpha, true, kFontWorkRowPadding)) {
    return AddLogTextFail(u"補助用の MemImg の作成に失敗しました\n");
  }
  return 0;
}

// The record already holds the defaults; the device has yet to hear of them.
void ApplyDrawStateDefaults() {
  state.software.blendParam = state.blend.param;
  if (backend) {
    backend->UpdateDrawColor();
    backend->ApplyColorOffset();
    backend->ApplyFog();
  }
  SetDrawTargetScreen(kFrontScreen);
}

// The background colour and the lighting switch outlast a restart.
void ResetDrawState() {
  state = {.background = state.background, .backgroundSet = state.backgroundSet, .lighting = state.lighting};
}

int StartDevice() {
  backend = StartFirstBackend();
  if (!backend && OpenSoftwareOutput() < 0) return -1;
  started = true;
  SetScreenColorLayout(backend ? ScreenColorLayout::kHardware : SoftwareColorLayout());
  if ((backend ? backend->SetupDeviceDefaults() : CreateScreenImages()) < 0) return -1;

  ApplyDrawStateDefaults();
  InitializeLights();
  InitializeMaskSystem();
  NotifyGraphicsListeners(&GraphicsListener::OnGraphicsStarted);
  return backend ? backend->FinishStartUp() : 0;
}

void TearDown() {
  if (started) NotifyGraphicsListeners(&GraphicsListener::OnGraphicsEnding);
  TerminateMaskSystem();
  TerminateGraphs();
  TerminateDeviceHandles();
  TerminateLights();
  filter::ReleaseDeviceFilterCaches();
  filter::StopLevelCurveListening();
  ReleaseGraphDrawMemory();
  ReleaseShapeDrawMemory();
  GetScreenImages() = {};
  if (backend) {
    backend->ReleaseAllWorkSurfaces();
  } else {
    CloseSoftwareOutput();
  }
  started = false;
  backend.reset();
  ResetDrawState();
  SetScreenColorLayout(SoftwareColorLayout());
  CurrentScreenMode().fullScreenDisplayArea.reset();
  ReleaseDisplayTable();
}

// The loads may themselves be waiting for the main thread.
void WaitForPendingLoads() {
  while (GetPendingAsyncLoadCount() > 0) {
    RunMainThreadRequests();
    SleepMilliseconds(LogicalProcessorCount() <= 1 ? 2 : 0);
  }
}

}  // namespace

int StartUpGraphics() {
  if (started) return 0;
  const InactiveWaitSuppression noWait;
  SetMatrixScreenSize(GetScreenSizeOrDefault());
  ResetDrawState();
  InitializeGraphs();
  InitializeDeviceHandles();
  if (StartDevice() < 0) {
    TearDown();
    return -1;
  }
  for (int frame = 0; frame < kBlankFramesAtStartUp; ++frame) {
    ClearDrawTarget();
    PresentScreen();
  }
  return 0;
}

void ShutDownGraphics() {
  const InactiveWaitSuppression noWait;
  if (started) TearDown();
}

bool IsGraphicsStarted() { return started; }

int ResetDeviceKeepMode() {
  if (!started) return -1;
  const InactiveWaitSuppression noWait;
  WaitForPendingLoads();
  if (backend) return backend->ResetDevice();
  // What a display that lacked the mode asked for made of the request is chosen afresh.
  ScreenMode& screen = CurrentScreenMode();
  screen.resolution = screen.requestedResolution;
  return OpenSoftwareOutput();
}

void ReleaseIdleWorkSurfaces() {
  if (backend) backend->ReleaseIdleWorkSurfaces();
}

}  // namespace varur
