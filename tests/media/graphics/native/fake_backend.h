// A back end whose textures are images in memory and which writes down the other things it is asked to do.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/base/async_load.h"
#include "media/graphics/backend.h"
#include "media/graphics/graph_restore.h"
#include "media/graphics/system.h"
#include "media/image/image_operations.h"
#include "media/text/format.h"

namespace varur {

// Lets tests of the graphics code see what reaches a back end, without a graphics device.
// Overrides worth watching add a line of text to calls_, some of them through Draw, which appends
// the current blend mode and tint; many others do nothing and return 0. Textures are created,
// written and locked for real, as ARGB32 images. Which calls fail is decided by the script in
// Behaviour(), which all instances share, so a test can fill it in before start-up and then reach
// the object in use through Running().
class FakeBackend : public Backend {
 public:
  using Calls = std::vector<std::string>;

  // How the next ones made will behave.
  struct Script {
    DeviceCapabilities device{.shaders = true, .subtractBlend = true, .maxTextureSize = 64, .renderTargetCount = 2};
    // Counted down by Initialize: with 2, the first two starts return -1 and the third returns 0.
    // It goes on falling below zero after that, which still means success.
    int failedStarts = 0;
    bool refusesTransfers = false;
    bool refusesShaders = false;
    // Returned by the calls that go through Draw and by DrawFilterPass. Calls with a fixed result,
    // such as DrawLine, ignore it.
    int drawResult = 0;
    std::vector<std::uint32_t> filterShader;  // serves for all of them
  };
  // The static lives until the program ends, so what one test changes here is still in force for
  // the next unless it is put back.
  static Script& Behaviour() {
    static Script script;
    return script;
  }

  static std::unique_ptr<Backend> Make() { return std::make_unique<FakeBackend>(); }
  // The cast is unchecked: the draw state must hold a back end, and it must be one of this class.
  static FakeBackend& Running() { return static_cast<FakeBackend&>(*GetDrawState().backend); }

  struct Texture : DeviceObject {
    explicit Texture(Size size) : pixels(AllocBaseImage(size, kFormatARGB32).value()) { PaintBaseImage(pixels, {}); }
    BaseImage pixels;
  };
  // Valid only once CreateTextures has given the piece its texture.
  static BaseImage& PixelsOf(const TexturePiece& piece) { return static_cast<Texture&>(*piece.texture).pixels; }

  // Leaves the list empty, so each call returns just what was noted since the one before. Calling
  // it once after start-up drops the lines that the start itself produced.
  Calls TakeCalls() { return std::exchange(calls_, {}); }
  // Of the graph that the last filter pass drew into.
  TextureFormatDesc lastPassTarget;

  int Initialize() override {
    // The capabilities are copied even when the start is then reported as failed. Later changes to
    // the script's device have no effect until the next Initialize.
    GetDrawState().device = Behaviour().device;
    return Behaviour().failedStarts-- > 0 ? -1 : 0;
  }
  int SetupDeviceDefaults() override { return 0; }
  int FinishStartUp() override { return 0; }
  bool IsDeviceCreated() const override { return true; }
  int ShaderModelLevel() const override { return 400; }
  // Everything is released before anything is made again. The library's internal graphs are
  // deleted ahead of RestoreAllGraphs, so that they are no longer there to be restored.
  int ResetDevice() override {
    ReleaseMaskScreenTextures();
    ReleaseHandleDeviceObjects();
    RecreateHandleDeviceObjects();
    RestoreMaskScreen();
    DeleteLibraryInternalGraphs();
    RestoreAllGraphs();
    return 0;
  }
  void TakeFullScreen() override {}
  void LeaveFullScreen() override {}
  void PrepareSubBackBuffer() override {}
  int Present() override { return 0; }

  int CreateTextures(GraphOriginalImage& image) override {
    // The image has the size of the texture, which can be larger than the area of the graph it
    // covers. Assigning drops an earlier texture, so a second call leaves freshly painted images.
    for (TexturePiece& piece : image.pieces) piece.texture = std::make_unique<Texture>(piece.textureSize);
    return 0;
  }
  bool AcceptsCompressed(const GraphOriginalImage&, BlockCode) const override { return false; }
  int TransferImage(const GraphRecord& graph, const ImageTransfer& transfer) override {
    for (const auto& [piece, texture, source] : SplitTransferAcrossPieces(graph, transfer)) {
      // The lambda refers to variables of this loop, so it depends on RunOnMainThread returning
      // only after it has run.
      RunOnMainThread([&] { CopyBaseImageRect(*transfer.image, source, PixelsOf(*piece), texture.Origin()); });
    }
    // A refusal is reported after the copying, so the pixels have changed even when the result is
    // -1.
    return Behaviour().refusesTransfers ? -1 : 0;
  }
  int FillGraph(const GraphRecord&, Rgba) override { return Note("clear graph"); }
  int CopyRect(const DeviceSurface&, const Rect&, const GraphRecord&, Point) override { return Note("copy"); }
  std::optional<BaseImage> LockPixels(const DeviceSurface& source, const Rect& rect) override {
    // Only a surface with a piece has an image behind it here. The rectangle is passed on
    // unshifted and so counts from the corner of that piece's texture.
    return source.piece ? SubBaseImageView(PixelsOf(*source.piece), rect) : std::nullopt;
  }
  void UnlockPixels() override {}

  void FlushVertexBatch() override {}
  int SetDrawTarget(const DeviceSurface&) override { return 0; }
  int SetRenderTargetSlot(int, const DeviceSurface&) override { return 0; }
  void ApplyDepthBuffer() override {}
  void OnTargetAlphaChanged() override {}
  int ApplyDrawArea() override { return 0; }
  int ClearDrawTarget(std::optional<Rect>) override { return 0; }

  void UpdateDrawColor() override {}
  void ApplyColorOffset() override {}
  void ApplyInterpolation() override {}
  void ApplyTextureAddress(int) override {}
  void ApplyFog() override {}
  int SetBlendGraph(const GraphRecord* graph) override { return Note(graph ? "blend graph" : "no blend graph"); }

  void SetWorldMatrix(const MatrixF&) override {}
  void SetViewMatrix(const MatrixF&) override {}
  void ApplyProjectionMatrix() override {}
  void SetTextureCoordMatrix(bool, const MatrixF&, int) override {}
  void SetLightingEnable(bool) override {}
  void SetLightParams(int slot, const LightParams& light) override {
    Note(Format("light %d of type %d", slot, std::to_underlying(light.type)));
  }
  void SetLightEnable(int slot, bool enabled) override {
    // Switching a light on leaves no line.
    if (!enabled) Note(Format("light %d off", slot));
  }

  int CreateShader(ShaderRecord& shader) override {
    // Code of a single word or none is turned down as well, whatever the script says.
    return shader.code.size() > 1 && !Behaviour().refusesShaders ? 0 : -1;
  }
  int CreateBuffer(BufferRecord&) override { return 0; }
  int UploadBufferRange(BufferRecord&, int, int) override { return 0; }
  int CreateShadowMap(ShadowMapRecord&) override { return 0; }
  void MarkShadowMapsChanged() override {}
  void UploadShadowMapMatrices() override {}
  void UploadShadowMapParams() override {}

  // The span points into the script's vector, so changing filterShader while a caller still holds
  // the span would leave it dangling.
  std::span<const std::uint32_t> FindFilterShader(std::string_view) const override { return Behaviour().filterShader; }
  int DrawFilterPass(const FilterPass& pass) override {
    // A pass into something other than a graph keeps the description from the earlier pass.
    if (pass.target.graph) lastPassTarget = pass.target.graph->image->desc;
    Note(Format("pass into %s of %dx%d", Text(pass.area), pass.target.size.width, pass.target.size.height));
    return Behaviour().drawResult;
  }

  int CreateMaskTextures(const MaskPlane&) override { return 0; }
  void ReleaseMaskTextures() override {}
  int UpdateMaskTexture(const MaskPlane&, const Rect&) override { return 0; }
  void ApplyMaskTarget() override {}
  void BeginMaskedDraw(const Rect& area) override { Note("begin mask " + Text(area)); }
  void EndMaskedDraw(const Rect& area) override { Note("end mask " + Text(area)); }

  int DrawGraphAt(const GraphDraw&, PointF, Placement) override { return Draw("graph"); }
  int DrawGraphStretched(const GraphDraw&, const RectF&, Placement) override { return Draw("stretched"); }
  int DrawGraphQuad(const GraphDraw&, const Quad& quad) override {
    return Draw(Format("quad from %.1f,%.1f", quad.topLeft.x, quad.topLeft.y));
  }
  int DrawGraphRotated(const GraphDraw&, const GraphRotation<double>&) override { return Draw("rotated"); }
  int DrawGraphRotatedFast(const GraphDraw&, const GraphRotation<float>&) override { return Draw("rotated"); }
  int DrawGraphQuadBatch(const GraphDraw&, std::span<const QuadVertex> vertices) override {
    // Only the first vertex is noted, and the span must not be empty.
    return Draw(
        Format("batch from %.0f,%.0f uv %.2f,%.2f", vertices[0].x, vertices[0].y, vertices[0].u, vertices[0].v));
  }
  int DrawVertexList(std::span<const ScreenVertex> vertices, PrimitiveType, const GraphRecord*, bool) override {
    return Draw(Format("vertex %d,%d,%d,%d", vertices[0].red, vertices[0].green, vertices[0].blue, vertices[0].alpha));
  }
  int FillRectangle(const Rect& rect, ColorCode color) override {
    return Draw(Format("fill %s with %X", Text(rect), color));
  }
  int OutlineRectangle(const Rect&, ColorCode) override { return 0; }
  int DrawLine(Point, Point, ColorCode) override { return 0; }
  int FillQuadrangle(const Quad&, ColorCode) override { return 0; }
  int DrawTriangle(Point, Point, Point, ColorCode, bool) override { return 0; }
  int DrawCircle(Point, int, ColorCode, bool) override { return 0; }
  int DrawOval(Point, Size, ColorCode, bool) override { return 0; }
  int FillSpans(std::span<const Rect>, ColorCode) override { return 0; }

 private:
  static std::string Text(const Rect& r) { return Format("%d,%d-%d,%d", r.left, r.top, r.right, r.bottom); }

  int Note(std::string call) {
    calls_.push_back(std::move(call));
    return 0;
  }

  // The state is read when the call arrives, so the line shows the mode and tint in force at that
  // moment. It is noted even if the script makes the draw fail.
  int Draw(const std::string& what) {
    const DrawState& state = GetDrawState();
    Note(Format("%s, mode %d, tint %08X", what, std::to_underlying(state.blend.mode), DrawColor(state)));
    return Behaviour().drawResult;
  }

  Calls calls_;
};

}  // namespace varur
