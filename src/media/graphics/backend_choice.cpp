/*
 * Keeps the program's wishes about graphics devices and makes the first back end that they allow
 * and that starts, Direct3D 11 before Direct3D 9. The wishes that go through StoreBeforeStartUp,
 * and the version choice, are refused with -1 once the library runs, while factories and the GDI
 * flag are taken at any time. Whether a device is running is read from state.backend, as chosenApi
 * also keeps the last failed attempt.
 */
#include "media/graphics/backend_choice.h"

#include <array>
#include <utility>

#include "media/base/library_phase.h"
#include "media/graphics/backend.h"
#include "media/graphics/screen.h"
#include "media/graphics/system.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();

// Made before start-up, and kept for the life of the process.
struct Wishes {
  bool hardware = true;
  bool direct3D11 = true;
  bool direct3D9Ex = true;
  bool gdiDrawing = false;
  std::array<BackendFactory, 3> factories{};  // by GraphicsApi
};

Wishes wishes;
GraphicsApi chosenApi = GraphicsApi::kSoftware;

int StoreBeforeStartUp(bool& wish, bool value) {
  if (IsLibraryStarted()) return -1;
  wish = value;
  return 0;
}

std::unique_ptr<Backend> TryBackend(GraphicsApi api) {
  const BackendFactory factory = wishes.factories[std::to_underlying(api)];
  if (!factory) return nullptr;
  std::unique_ptr<Backend> backend = factory();
  chosenApi = api;
  // Set before Initialize, which relies on it.
  state.backend = backend.get();
  if (backend && backend->Initialize() == 0) return backend;
  // The back end is destroyed while state.backend still points at it. Clearing the device facts
  // afterwards lets the next attempt start from defaults.
  backend.reset();
  state.backend = nullptr;
  state.device = {};
  return nullptr;
}

}  // namespace

std::unique_ptr<Backend> StartFirstBackend() {
  if (!wishes.hardware) return nullptr;
  std::unique_ptr<Backend> backend = wishes.direct3D11 ? TryBackend(GraphicsApi::kDirect3D11) : nullptr;
  // Direct3D 9 is tried both when 11 is not wanted and when it did not start.
  return backend ? std::move(backend) : TryBackend(GraphicsApi::kDirect3D9);
}

void SetBackendFactory(GraphicsApi api, BackendFactory factory) { wishes.factories[std::to_underlying(api)] = factory; }

GraphicsApi GetGraphicsApi() { return state.backend ? chosenApi : GraphicsApi::kSoftware; }

int SetHardwareDrawFlag(bool allowed) { return StoreBeforeStartUp(wishes.hardware, allowed); }
int SetAllowDirect3D11(bool allowed) { return StoreBeforeStartUp(wishes.direct3D11, allowed); }
int SetVSyncWaitOnFlip(bool wait) { return StoreBeforeStartUp(CurrentScreenMode().waitForVBlank, wait); }

int SetDirect3DVersionChoice(Direct3DVersion version) {
  using enum Direct3DVersion;
  if (IsLibraryStarted() || version < kNone || version > k11) return -1;
  wishes.hardware = version != kNone;
  wishes.direct3D11 = version == k11;
  // Choosing 11 leaves the wish for 9Ex as it was, because Direct3D 9 is still the fallback.
  if (version == k9 || version == k9Ex) wishes.direct3D9Ex = version == k9Ex;
  return 0;
}

bool IsDirect3D9ExAllowed() { return wishes.direct3D9Ex; }

bool IsHardwareDrawingSwitchedOff() { return !wishes.hardware; }

// Once the library runs, also while a screen-mode change has the graphics down, only a device counts.
bool IsHardwareDrawingActive() { return IsLibraryStarted() ? state.backend != nullptr : wishes.hardware; }

int GetShaderModelLevel() { return state.backend ? state.backend->ShaderModelLevel() : 0; }

void SetGdiDrawFlag(bool allowed) {
  wishes.gdiDrawing = allowed;
  if (!state.backend) return;
  // Switching off first means that a repeated call with true sets the mode afresh. Without a
  // device just the wish is stored.
  state.backend->SetDialogBoxMode(false);
  if (allowed) state.backend->SetDialogBoxMode(true);
}

bool GetGdiDrawFlag() { return wishes.gdiDrawing; }

}  // namespace varur
