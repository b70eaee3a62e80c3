// Everything that influences drawing, in one record. The back ends, the fonts and the model code read it; programs
// change it through draw_settings.h, draw_target.h, camera.h, lights.h and shader.h.
#pragma once

#include <array>
#include <cstdint>

#include "media/base/geometry.h"
#include "media/base/matrix.h"
#include "media/graphics/blend_table.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph_pixels.h"
#include "media/raster/draw_state.h"

namespace varur {

class Backend;
class MemImg;

inline constexpr int kMaxRenderTargets = 8;
inline constexpr int kShadowMapSlots = 3;

// A back end fills this in while it sets its device up.
struct DeviceCapabilities {
  bool shaders = false;
  bool subtractBlend = false;  // without it BlendMode::kSubtract is emulated
  bool separateAlphaBlend = false;
  bool noHalfPixelOffset = false;  // otherwise 2D positions must be moved by -0.5
  bool vertexColorIsArgb = true;   // otherwise red and blue change places
  // Rules of Direct3D 9's texture stages: an alpha test that the program chose holds for wipes too, and
  // BlendMode::kCustom counts as a mode that blends only while its codes switch blending on.
  bool chosenAlphaTestCoversWipes = false;
  bool customModeBlendsByItsCodes = false;
  bool squareTexturesOnly = false;
  bool powerOfTwoTexturesOnly = false;
  bool conditionalNonPowerOfTwo = false;
  Size maxTextureExtent;
  int maxTextureSize = 0;
  int renderTargetCount = 1;
  int maxPrimitiveCount = 0;
  int maxVertexIndex = 0;
  int screenSampleCount = 1;
  int screenSampleQuality = 0;
};

struct DepthSettings {
  bool test = false;
  bool write = false;
  Comparison comparison = Comparison::kLessEqual;
  int bias = 0;
};

enum class FillMode { kWireframe = 2, kSolid = 3 };
enum class CullMode { kNone = 0, kCounterClockwise = 1, kClockwise = 2 };
enum class FogMode { kNone = 0, kExponential = 1, kExponentialSquared = 2, kLinear = 3 };

struct Fog {
  bool enabled = false;
  FogMode mode = FogMode::kLinear;
  std::uint32_t color = 0xFFFFFFFF;
  float start = 0;
  float end = 1500;
};

struct SamplerAddress {
  TextureAddress u = TextureAddress::kClamp;
  TextureAddress v = TextureAddress::kClamp;
  TextureAddress w = TextureAddress::kClamp;
};

struct Material {
  ColorF diffuse{0.8f, 0.8f, 0.8f, 1};
  ColorF ambient;
  ColorF specular{0.8f, 0.8f, 0.8f, 0};
  ColorF emissive;
  float power = 20;
};

// Handles; 0 is none.
struct UserShaders {
  int vertex = 0;
  int geometry = 0;
  int pixel = 0;
  std::array<int, kSamplerCount> textures{};
};

enum class ProjectionMode { kPerspective = 0, kOrthographic = 1, kMatrix = 2 };

struct Projection {
  ProjectionMode mode = ProjectionMode::kPerspective;
  double fieldOfView = 1.0471975511965976;  // radians
  double orthographicSize = 1;
  double nearZ = 10;
  double farZ = 10000;
  double aspectScale = 1;
  MatrixD matrix = MatrixD::Identity();  // the caller's, or the last one computed
};

// Computed in double precision, and handed to the device in single.
struct Transform {
  MatrixD exact = MatrixD::Identity();
  MatrixF single = MatrixF::Identity();
};

struct Transforms {
  Transform world;
  Transform view;
  Transform projection;
  Transform viewport;         // the camera's: from the projection's cube to the target's pixels
  Transform drawAreaInverse;  // from the target's pixels to the device's coordinates inside the clip rectangle
  MatrixF projection2D = MatrixF::Identity();
  MatrixF textureCoord = MatrixF::Identity();
  bool useTextureCoord = false;
  Projection parameters;

  // What the device holds at the moment.
  bool in2D = false;
  bool applied3D = false;
  bool worldApplied = false;
  bool viewApplied = false;
  bool projectionApplied = false;
  bool textureCoordApplied = false;
};

struct DrawState {
  Backend* backend = nullptr;  // null in software drawing
  DeviceCapabilities device;

  // Raised by the setters, and lowered by the back end once it has brought the device in line.
  bool settingsChanged = true;

  Blend blend;
  // Nothing in the library changes these two from their defaults, but the back ends draw by them.
  FreeBlendCodes freeBlend;         // the equation of BlendMode::kCustom
  bool keepTargetAlpha = false;     // every blend mode then leaves the target's alpha as it is
  std::uint32_t bright = 0xFFFFFF;  // 0xRRGGBB
  Rgba colorOffset;
  Interpolation interpolation = Interpolation::kNearest;
  int maxAnisotropy = 1;
  AlphaTest alphaTest;
  int blendGraph = -1;
  BlendGraphParams blendGraphParams;
  bool drawingText = false;  // raised by the font code around its glyphs

  std::array<GraphSurface, kMaxRenderTargets> targets{GraphSurface{kBackScreen}};  // -1 in an empty slot
  Size targetSize;
  bool targetHasAlpha = false;  // the only target is a texture with an alpha channel
  Rect clip;                    // inside the target; when it is empty, nothing is drawn
  Rgba background;
  bool backgroundSet = false;

  bool maskedDrawing = false;  // drawing goes through the mask screen

  float drawZ = 0.2f;  // the depth of 2D vertices
  DepthSettings depth2D;
  DepthSettings depth3D;
  FillMode fillMode = FillMode::kSolid;
  CullMode cullMode = CullMode::kNone;
  std::array<SamplerAddress, kSamplerCount> samplers;
  Fog fog;
  Transforms transforms;
  UserShaders userShaders;

  bool lighting = true;
  bool lightsChanged = true;
  Material material;
  bool materialChanged = true;
  ColorF globalAmbient;
  std::array<int, kShadowMapSlots> shadowMaps{};  // handles; 0 is none
  int shadowMapCount = 0;
  // Models' world and bone matrices are carried into view space on the processor, in doubles, before the device gets
  // them in floats. Nothing in the library sets it.
  bool doublePrecisionMatrices = false;
  bool drawingIntoShadowMap = false;

  // Set by the model code while it holds a draw back.
  void (*flushPendingModelDraw)() = nullptr;

  // The back ends count their calls to the device; a flip starts the count anew.
  int drawCallCount = 0;
  int previousFrameDrawCallCount = 0;

  // The settings in the software renderer's terms, and where it draws.
  MemImgDrawState software;
  MemImg* softwareTarget = nullptr;
};

namespace detail {
extern DrawState drawState;
}

// Main thread only. Lives as long as the process.
constexpr DrawState& GetDrawState() { return detail::drawState; }

// The colour of 2D vertices as 0xAARRGGBB: the bright colour, with the blend parameter as alpha if anything blends.
inline std::uint32_t DrawColor(const DrawState& state) {
  const int alpha = state.blend.mode == BlendMode::kNone ? 255 : state.blend.param;
  return static_cast<std::uint32_t>(alpha) << 24 | state.bright;
}

inline void FlushPendingModelDraw() {
  if (const auto flush = GetDrawState().flushPendingModelDraw) flush();
}

}  // namespace varur
