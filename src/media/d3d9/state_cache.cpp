/*
 * Sits between drawing and the device, and passes on a state when it differs from the value last
 * sent. Each setter asks a remembered value's Update whether the device must be told, so changes
 * made to the device elsewhere must be followed by a Forget. The setters for blending, depth,
 * stage programs and samplers break down into single states that are compared one by one. The
 * cache also tracks whether a scene is open, and closes it before a colour target or the viewport
 * changes.
 */
#include "media/d3d9/state_cache.h"

#include <algorithm>

#include "media/graphics/device_log.h"

namespace varur::d3d9 {
namespace {

D3DCULL ToDeviceCull(CullMode mode) {
  return mode == CullMode::kNone ? D3DCULL_NONE : mode == CullMode::kClockwise ? D3DCULL_CW : D3DCULL_CCW;
}

}  // namespace

Sampler Sampler::For(Interpolation interpolation, SamplerAddress address, int maxAnisotropy) {
  const D3DTEXTUREFILTERTYPE filter = interpolation == Interpolation::kNearest ? D3DTEXF_POINT : D3DTEXF_LINEAR;
  // Anisotropy is asked for in minification; magnifying and mip selection stay linear.
  return {filter, interpolation == Interpolation::kAnisotropic ? D3DTEXF_ANISOTROPIC : filter, filter, address,
          maxAnisotropy};
}

void StateCache::BeginSceneIfNeeded() {
  // The flag is set in the same step as it is read, so repeated calls open one scene.
  if (!std::exchange(sceneOpen_, true)) device_->BeginScene();
}

void StateCache::EndSceneIfBegun() {
  if (std::exchange(sceneOpen_, false)) device_->EndScene();
}

bool StateCache::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (!renderStates_[state].Update(value)) return false;
  device_->SetRenderState(state, value);
  return true;
}

void StateCache::SetDepth(const DepthSettings& depth) {
  SetRenderState(D3DRS_ZENABLE, depth.test);
  // Writing needs the test as well: depth.write on its own leaves the buffer unchanged.
  SetRenderState(D3DRS_ZWRITEENABLE, depth.test && depth.write);
  SetRenderState(D3DRS_ZFUNC, std::to_underlying(depth.comparison));
  SetRenderState(D3DRS_DEPTHBIAS, depth.bias);
}

void StateCache::SetRasterizer(FillMode fill, CullMode cull) {
  SetRenderState(D3DRS_FILLMODE, std::to_underlying(fill));
  SetRenderState(D3DRS_CULLMODE, ToDeviceCull(cull));
}

void StateCache::SetBlendInfo(const BlendInfo& info) {
  // While the test is off, its comparison and reference stay as last sent, and the cache still
  // matches the device.
  SetRenderState(D3DRS_ALPHATESTENABLE, info.alphaTest.has_value());
  if (info.alphaTest) {
    SetRenderState(D3DRS_ALPHAFUNC, std::to_underlying(info.alphaTest->comparison));
    SetRenderState(D3DRS_ALPHAREF, info.alphaTest->reference);
  }

  const auto& [enabled, color, alpha] = info.equation;
  SetRenderState(D3DRS_ALPHABLENDENABLE, enabled);
  // With blending off the factors have no effect, so they are not sent until a later call turns it
  // on.
  if (!enabled) return;
  SetRenderState(D3DRS_SRCBLEND, std::to_underlying(color.source));
  SetRenderState(D3DRS_DESTBLEND, std::to_underlying(color.target));
  SetRenderState(D3DRS_BLENDOP, std::to_underlying(color.operation));

  // Without the capability, alpha is blended by the colour's factors and operation.
  const bool separate = info.separateAlpha && device_.HasMiscCap(D3DPMISCCAPS_SEPARATEALPHABLEND);
  SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, separate);
  if (!separate) return;
  SetRenderState(D3DRS_SRCBLENDALPHA, std::to_underlying(alpha.source));
  SetRenderState(D3DRS_DESTBLENDALPHA, std::to_underlying(alpha.target));
  SetRenderState(D3DRS_BLENDOPALPHA, std::to_underlying(alpha.operation));
}

void StateCache::SetStageProgram(const StageProgram& program) {
  // A bound pixel shader would replace the stages, so it has to go first.
  BindPixelShader(nullptr);
  SetRenderState(D3DRS_TEXTUREFACTOR, program.factor);
  DWORD index = 0;
  for (const TextureStage& stage : program.Stages()) {
    SetTexture(index, stage.texture);
    SetStageState(index, D3DTSS_TEXCOORDINDEX, stage.coordinateSet);
    // D3DTSS_RESULTARG is left alone on a device that lacks the temporary register.
    if (device_.HasMiscCap(D3DPMISCCAPS_TSSARGTEMP)) {
      SetStageState(index, D3DTSS_RESULTARG, stage.resultToTemp ? D3DTA_TEMP : D3DTA_CURRENT);
    }
    SetStageState(index, D3DTSS_ALPHAOP, stage.alpha.operation);
    SetStageState(index, D3DTSS_ALPHAARG1, stage.alpha.first);
    SetStageState(index, D3DTSS_ALPHAARG2, stage.alpha.second);
    SetStageState(index, D3DTSS_COLOROP, stage.color.operation);
    SetStageState(index, D3DTSS_COLORARG1, stage.color.first);
    SetStageState(index, D3DTSS_COLORARG2, stage.color.second);
    ++index;
  }
  // The first disabled stage ends the chain. After a program of two stages, stage 2 is switched
  // off here, whatever a longer program left in it.
  SetStageState(index, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  SetStageState(index, D3DTSS_COLOROP, D3DTOP_DISABLE);
  // Takes away the textures an earlier draw left on the unused stages.
  for (; index < kStages; ++index) SetTexture(index, nullptr);
}

void StateCache::SetPixelShader(IDirect3DPixelShader9* shader, std::span<IDirect3DBaseTexture9* const> textures) {
  BindPixelShader(shader);
  for (DWORD stage = 0; stage < kStages; ++stage) {
    // Stages past the end of the list are emptied, which includes the shadow maps' stages; those
    // must be bound after this call.
    SetTexture(stage, stage < textures.size() ? textures[stage] : nullptr);
    // Without a vertex shader these still decide which coordinates reach the pixel shader.
    SetStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
  }
}

void StateCache::BindPixelShader(IDirect3DPixelShader9* shader) {
  if (pixelShader_.Update(shader)) device_->SetPixelShader(shader);
}

void StateCache::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  if (textures_[stage].Update(texture)) device_->SetTexture(stage, texture);
}

void StateCache::SetSampler(DWORD stage, const Sampler& sampler) {
  const int deviceAnisotropy = static_cast<int>(device_.Caps().MaxAnisotropy);
  SetSamplerState(stage, D3DSAMP_MAGFILTER, sampler.magnify);
  SetSamplerState(stage, D3DSAMP_MINFILTER, sampler.minify);
  SetSamplerState(stage, D3DSAMP_MIPFILTER, sampler.mip);
  SetSamplerState(stage, D3DSAMP_ADDRESSU, std::to_underlying(sampler.address.u));
  SetSamplerState(stage, D3DSAMP_ADDRESSV, std::to_underlying(sampler.address.v));
  SetSamplerState(stage, D3DSAMP_ADDRESSW, std::to_underlying(sampler.address.w));
  // Kept between 1 and the device's limit: 16 on a device that allows 8 becomes 8, and 0 becomes
  // 1.
  SetSamplerState(stage, D3DSAMP_MAXANISOTROPY, std::max(std::min(sampler.maxAnisotropy, deviceAnisotropy), 1));
}

void StateCache::SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE state, DWORD value) {
  if (samplerStates_[stage][state].Update(value)) device_->SetSamplerState(stage, state, value);
}

void StateCache::SetStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
  // Callers loop over kStages or write one stage past a program's end, so a stage the device does
  // not have is passed over here.
  if (stage >= std::min(kStages, device_.Caps().MaxTextureBlendStages)) return;
  if (stageStates_[stage][state].Update(value)) device_->SetTextureStageState(stage, state, value);
}

void StateCache::SetFVF(DWORD code) {
  if (!fvf_.Update(code)) return;
  // A vertex format and a declaration replace each other on the device. Without this, setting the
  // former declaration again would look like no change and be skipped.
  declaration_.Forget();
  device_->SetFVF(code);
}

void StateCache::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  if (!declaration_.Update(declaration)) return;
  // The same in the other direction: the next SetFVF must reach the device even with an unchanged
  // code.
  fvf_.Forget();
  device_->SetVertexDeclaration(declaration);
}

void StateCache::SetVertexShader(IDirect3DVertexShader9* shader) {
  if (vertexShader_.Update(shader)) device_->SetVertexShader(shader);
}

void StateCache::SetVertexBuffer(IDirect3DVertexBuffer9* buffer, UINT stride) {
  // Buffer and stride are compared as a pair, so the same buffer with another stride is sent
  // again.
  if (vertexBuffer_.Update({buffer, stride})) device_->SetStreamSource(0, buffer, 0, stride);
}

void StateCache::SetIndexBuffer(IDirect3DIndexBuffer9* buffer) {
  if (indexBuffer_.Update(buffer)) device_->SetIndices(buffer);
}

// For use after something has changed the bindings behind the cache, as DrawPrimitiveUP does when
// it clears stream 0. The next buffers set are then sent even if they are the same ones.
void StateCache::ForgetBuffers() {
  vertexBuffer_.Forget();
  indexBuffer_.Forget();
}

bool StateCache::SetTargets(const Targets& targets) {
  // Slots beyond the device's count are not touched, and slot 0 is handled even if the device
  // reports none.
  const DWORD slots = std::clamp<DWORD>(device_.Caps().NumSimultaneousRTs, 1, kMaxRenderTargets);
  for (DWORD slot = 0; slot < slots; ++slot) {
    if (colorTargets_[slot].Holds(targets.colors[slot])) continue;
    EndSceneIfBegun();
    if (FAILED(device_->SetRenderTarget(slot, targets.colors[slot]))) return false;
    // Recorded after the device has accepted it, so a refused target is tried again next time. A
    // refusal ends the call, with earlier slots already switched and the depth surface unchanged.
    colorTargets_[slot].Update(targets.colors[slot]);
    // Setting a render target resets the device's viewport to the whole target, so the remembered
    // area no longer holds.
    viewport_.Forget();
  }
  if (depthTarget_.Update(targets.depth)) device_->SetDepthStencilSurface(targets.depth);
  return true;
}

bool StateCache::SetViewport(const Rect& area) {
  // Checked before the scene is closed, so an unchanged area does not interrupt drawing.
  if (viewport_.Holds(area)) return true;
  EndSceneIfBegun();
  const D3DVIEWPORT9 viewport{static_cast<DWORD>(area.left),
                              static_cast<DWORD>(area.top),
                              static_cast<DWORD>(area.Width()),
                              static_cast<DWORD>(area.Height()),
                              0,
                              1};
  if (const HRESULT result = device_->SetViewport(&viewport); FAILED(result)) {
    return Fail(u"ビューポートのセットに失敗しました ErrorCode %x", result);
  }
  // Not reached on failure, so the same area is sent again at the next call.
  viewport_.Update(area);
  return true;
}

}  // namespace varur::d3d9
