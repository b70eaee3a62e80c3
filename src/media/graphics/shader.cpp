/*
 * Makes shader handles and keeps the user's choice of shaders and textures in the shared
 * DrawState. A shader has to exist and be of the right kind before it can be selected, and
 * deleting it takes it out of the selection again.
 */
#include "media/graphics/shader.h"

#include "media/base/async_load.h"
#include "media/graphics/backend.h"
#include "media/graphics/system.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();

// A wrong handle or kind leaves the old selection as it was.
int SelectShader(int& selection, int shader, ShaderKind kind) {
  const ShaderRecord* const record = GetShaderHandleObject(shader);
  if (shader > 0 && (!record || record->kind != kind)) return -1;
  selection = record ? shader : 0;
  return 0;
}

}  // namespace

bool ShaderRecord::OnDelete() {
  UserShaders& selected = state.userShaders;
  for (int* const selection : {&selected.vertex, &selected.geometry, &selected.pixel}) {
    if (*selection == Handle()) *selection = 0;
  }
  return true;
}

int CreateShaderHandleFromMemory(ShaderKind kind, std::span<const std::byte> code, bool async) {
  Backend* const backend = state.backend;
  if (!IsGraphicsStarted() || !backend || !backend->IsDeviceCreated() || !state.device.shaders) return -1;
  Buffer copy;
  // The load may run after the caller's bytes are gone, so the record owns a copy; without memory
  // for it no handle is made.
  ShaderRecord* const shader = copy.Assign(code) ? GetDeviceHandles().shaders.Create() : nullptr;
  if (!shader) return -1;
  shader->kind = kind;
  shader->code = std::move(copy);
  return LoadHandle(shader->Handle(), async, [backend, shader] { return backend->CreateShader(*shader); });
}

int LoadPixelShaderFromMemory(std::span<const std::byte> code) {
  return CreateShaderHandleFromMemory(ShaderKind::kPixel, code, IsAsyncLoadEnabled());
}

int SetUserVertexShader(int shader) { return SelectShader(state.userShaders.vertex, shader, ShaderKind::kVertex); }
int SetUserPixelShader(int shader) { return SelectShader(state.userShaders.pixel, shader, ShaderKind::kPixel); }

int SetUserShaderTexture(int slot, int graph) {
  if (slot < 0 || slot >= kSamplerCount || (graph != -1 && !LookupGraphRecord(graph))) return -1;
  // An empty slot is stored as 0, not as the caller's -1.
  state.userShaders.textures[slot] = graph == -1 ? 0 : graph;
  return 0;
}

}  // namespace varur
