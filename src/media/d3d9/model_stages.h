// The fixed-function half of model drawing: the vertex it draws from memory, the texture stages that colour a mesh,
// and the toon lighting that the processor works out for it in the vertices' colours and coordinates.
#pragma once

#include <d3d9.h>

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "media/d3d9/stage_programs.h"
#include "media/d3d9/state_cache.h"
#include "media/graphics/draw_state.h"
#include "media/model/model_records.h"

namespace varur::d3d9 {

inline constexpr Sampler kClampedLinear{D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, {}, 1};

// The vertex that the fixed-function path draws: position, normal, two colours and n + 2 sets of four floats, the
// last two of them the toon gradations' coordinates.
struct ProcessorVertexLayout {
  int sets = 0;  // the mesh's
  int Size() const { return (sets + 4) * 16; }
  DWORD Fvf() const {
    DWORD fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR |
                static_cast<DWORD>(sets + 2) << D3DFVF_TEXCOUNT_SHIFT;
    for (int set = 0; set < sets + 2; ++set) fvf |= static_cast<DWORD>(D3DFVF_TEXCOORDSIZE4(set));
    return fvf;
  }
  static constexpr std::size_t kPosition = 0, kNormal = 12, kDiffuse = 24, kSpecular = 28, kSets = 32;
};

template <typename T>
void Put(std::byte* at, const T& value) {
  std::memcpy(at, &value, sizeof value);
}
template <typename T>
T Get(const std::byte* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The texture of a graph handle, or null where it names none.
IDirect3DBaseTexture9* GraphTexture(int graph);

// The sampler of a model texture: its own address modes and filter; clamped and linear where there is none.
Sampler ModelTextureSampler(const ModelTexture* texture, int anisotropy);

// The blend parameter and the opacity, held by the factor's alpha.
void AddFactorStages(StageProgram& program, BlendMode blend, D3DCOLOR factor);

// The stages that colour a mesh without shaders, and the sampler that each stage's texture is read by.
struct FixedStages {
  StageProgram program;
  std::vector<std::pair<IDirect3DBaseTexture9*, Sampler>> samplers;

  Sampler SamplerOf(const TextureStage& stage) const;
};

struct FixedStageChoice {
  MaterialKind kind = MaterialKind::kPlain;
  int meshSets = 0;  // the coordinate sets of the mesh; the toon gradations read the two after them
  BlendMode blend = BlendMode::kNone;
  D3DCOLOR factor = 0xFFFFFFFF;
  bool tempRegister = false;  // the device's stages can write the second register
  int anisotropy = 1;
};

FixedStages MakeFixedStages(const ModelRecord& model, const ModelMaterial& material, const FixedStageChoice& choice);

// Lights a toon list's vertices on the processor: the vertex colours take the hue of the light, the two coordinate
// sets after the mesh's own the diffuse and specular brightness that the gradations turn into shades. The vertices
// are placed by the world matrix where one is given, which makes their normals unit length again; without one they
// stand as they are, their normals made unit length only when asked.
void LightToonVertices(const ModelRecord& model, ModelBaseTriangleList& list, const ProcessorVertexLayout& layout,
                       const MatrixF* world, bool normalize, const Material& colors);

}  // namespace varur::d3d9
