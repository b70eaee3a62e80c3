// The colour arithmetic of 2D drawing as fixed-function texture stages: for devices without shaders, and for every draw
// with a blend texture. It is that of graphics/shaders/draw_2d.hlsl, less the colour offset.
#pragma once

#include <d3d9.h>

#include <array>
#include <initializer_list>
#include <span>

#include "media/graphics/draw_setup.h"

namespace varur::d3d9 {

// By default it passes on the result of the stage before.
struct StageOperation {
  D3DTEXTUREOP operation = D3DTOP_SELECTARG1;
  DWORD first = D3DTA_CURRENT;
  DWORD second = D3DTA_CURRENT;
};

struct TextureStage {
  StageOperation color;
  StageOperation alpha;
  IDirect3DBaseTexture9* texture = nullptr;
  DWORD coordinateSet = 0;
  bool resultToTemp = false;  // needs D3DPMISCCAPS_TSSARGTEMP
};

class StageProgram {
 public:
  static constexpr std::size_t kMaxStages = 16;

  StageProgram() = default;
  StageProgram(std::initializer_list<TextureStage> stages) {
    for (const TextureStage& stage : stages) Add(stage);
  }

  void Add(const TextureStage& stage) { stages_.at(count_++) = stage; }
  // The last stage's result goes to the second register, and the next stage's CURRENT is the one before it.
  void MarkLastToTemp() { stages_.at(count_ - 1).resultToTemp = true; }
  std::span<const TextureStage> Stages() const { return {stages_.data(), count_}; }

  D3DCOLOR factor = 0xFFFFFFFF;  // what D3DTA_TFACTOR reads

 private:
  std::array<TextureStage, kMaxStages> stages_;
  std::size_t count_ = 0;
};

// The drawn texture is read by coordinate set 0, and the blend texture by set 1.
StageProgram StageProgramFor(const DrawSetup& setup, IDirect3DBaseTexture9* texture,
                             IDirect3DBaseTexture9* blendTexture);

}  // namespace varur::d3d9
