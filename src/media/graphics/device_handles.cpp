/*
 * Owns the tables of shader, buffer and shadow-map records, and strips or refills the device
 * objects of all handles, graphs included, when a device is replaced. The tables exist from
 * InitializeDeviceHandles to TerminateDeviceHandles. Between a release and a re-creation the
 * records themselves stay, with their sizes, formats and buffer contents, and the new objects are
 * built from those.
 */
#include "media/graphics/device_handles.h"

#include <algorithm>

#include "media/base/tracked.h"
#include "media/graphics/backend.h"
#include "media/graphics/draw_target.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();

TrackedUniquePtr<DeviceHandles> handles;

// Completes pending loads, and holds no lock meanwhile.
template <typename Record>
void ForEachLoaded(HandleTable<Record>& table, auto visit) {
  for (const int handle : table.Handles()) {
    if (Record* const record = table.Get(handle)) visit(*record);
  }
}

void ReleaseObjects(auto&... tables) {
  (ForEachLoaded(tables, [](auto& record) { record.object.reset(); }), ...);
}

void RecreateBuffer(BufferRecord& buffer) {
  // Filled only once the creation has returned 0, with all elements from the copy in memory, which
  // outlives the device.
  if (state.backend->CreateBuffer(buffer) == 0) state.backend->UploadBufferRange(buffer, 0, buffer.elementCount);
}

}  // namespace

void ShadowMapRecord::ChooseFormats() {
  using enum TextureFormat;
  const bool shallow = texelBits == 16;
  // Only 16 bits leave a choice between float and integer; with any other texelBits the texel is a
  // 32-bit float, whatever floatTexels says.
  format = !shallow ? kDrawableOneFloat32 : floatTexels ? kDrawableOneFloat16 : kDrawableOneInt16;
  depthFormat = shallow ? DepthFormat::k16 : DepthFormat::k32;
}

bool ShadowMapRecord::OnDelete() {
  if (state.targets[0].graph == Handle()) SetDrawTargetScreen(kBackScreen);
  // The loop runs on after a match, so a map in several slots leaves them all. Queued draws go out
  // before a slot is emptied, as they were issued with the map in place.
  for (int& slot : state.shadowMaps) {
    if (slot != Handle()) continue;
    FlushDrawBatch();
    slot = 0;
    --state.shadowMapCount;
    state.backend->MarkShadowMapsChanged();
    state.backend->UploadShadowMapMatrices();
    ApplyLightsToDevice();
    state.backend->UploadShadowMapParams();
  }
  return true;
}

void InitializeDeviceHandles() { handles = MakeTrackedUnique<DeviceHandles>(Here()); }

void TerminateDeviceHandles() {
  // While their deletion can still look handles up.
  handles->shadowMaps.DeleteAll();
  handles->shaders.DeleteAll();
  handles.reset();
}

DeviceHandles& GetDeviceHandles() { return *handles; }

ShaderRecord* GetShaderHandleObject(int shader) { return handles ? handles->shaders.Get(shader) : nullptr; }

ShadowMapRecord* GetShadowMapHandleObject(int shadowMap) {
  return handles ? handles->shadowMaps.Get(shadowMap) : nullptr;
}

int FillBufferRange(int buffer, int first, std::span<const std::byte> elements) {
  if (!handles) return -1;
  const bool indices = HandleTypeOf(buffer) == HandleType::kIndexBuffer;
  BufferRecord* const record = (indices ? handles->indexBuffers : handles->vertexBuffers).Get(buffer);
  // `first` may equal elementCount, but then nothing is left and only an empty span passes below.
  // With 3200 bytes of data and elements of 32, `first` 90 leaves 320 bytes, room for ten
  // elements.
  if (!record || first < 0 || first > record->elementCount) return -1;
  const auto size = static_cast<std::size_t>(record->elementSize);
  const auto rest = record->data.Span().subspan(first * size);
  if (elements.size() > rest.size() || elements.size() % size != 0) return -1;

  // Written even without a back end, since RecreateBuffer later uploads from this copy.
  std::ranges::copy(elements, rest.begin());
  return state.backend ? state.backend->UploadBufferRange(*record, first, static_cast<int>(elements.size() / size)) : 0;
}

void ReleaseHandleDeviceObjects() {
  ForEachLoaded(GraphTable(), [](GraphRecord& graph) {
    for (TexturePiece& piece : graph.image->pieces) piece.texture.reset();
    if (graph.image->movie) graph.image->movie->OnDeviceReleased();
  });
  ReleaseObjects(handles->shadowMaps, handles->vertexBuffers, handles->indexBuffers, handles->shaders);
}

void RecreateHandleDeviceObjects() {
  Backend& backend = *state.backend;
  ForEachLoaded(GraphTable(), [&](GraphRecord& graph) {
    // The first piece stands for the whole image, so one that already has its textures is not made
    // twice.
    if (!graph.image->pieces.front().texture) backend.CreateTextures(*graph.image);
  });
  ForEachLoaded(handles->shadowMaps, [&](ShadowMapRecord& map) { backend.CreateShadowMap(map); });
  ForEachLoaded(handles->vertexBuffers, RecreateBuffer);
  ForEachLoaded(handles->indexBuffers, RecreateBuffer);
  ForEachLoaded(handles->shaders, [&](ShaderRecord& shader) { backend.CreateShader(shader); });
}

}  // namespace varur
