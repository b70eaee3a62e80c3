/*
 * Gives a graph record its pixels and what is needed to draw them. AllocateGraph makes an empty
 * record, BuildGraphOriginalImage chooses a format and creates textures or a memory image, and
 * then the draw info is made: a list of texture parts, or a view into memory. After that the
 * pixels are blanked or transferred in. A derived graph skips the creation and shares its source's
 * image. Failing builders return -1 and leave the record for the caller to delete.
 */
#include "media/graphics/graph_build.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "media/base/async_load.h"
#include "media/base/log.h"
#include "media/base/tracked.h"
#include "media/graphics/backend.h"
#include "media/graphics/system.h"
#include "media/graphics/texture_layout.h"
#include "media/window/screen_mode.h"

namespace varur {
namespace {

// No index of a palette, so that nothing is transparent until a transfer has looked the colour up.
constexpr std::uint32_t kNoTransparentIndex = 0xFFFF;

// Logged both when a graph covers no texture piece and when a derived one would have no area.
constexpr std::u16string_view kNoTexturePart = u"テクスチャ描画情報の作成に失敗しました\n";
// Logged when memory runs out, either for the image record itself or for its list of pieces.
constexpr std::u16string_view kNoRoomForImage = u"グラフィックのオリジナル画像データ保存用メモリの確保に失敗しました\n";

// A maximum of 0 in the settings means the device's own. Power-of-two sizes are demanded only of
// devices that lack even conditional support for others.
TextureLimits LimitsFor(const GraphCreateSettings& settings, const TextureFormatDesc& desc) {
  const DeviceCapabilities& device = GetDrawState().device;
  return {.maxSize = settings.maxTextureSize != 0 ? settings.maxTextureSize : device.maxTextureSize,
          .powerOfTwo = device.powerOfTwoTexturesOnly && !device.conditionalNonPowerOfTwo,
          .square = device.squareTexturesOnly,
          .blocks = desc.blockCode != BlockCode::kNone};
}

int CreateTextures(GraphOriginalImage& image, const GraphCreateSettings& settings) {
  try {
    if (settings.singleTexture) {
      // The one piece is exactly as large as the image; the layout limits are not consulted.
      image.pieces.push_back({Rect::At({}, image.size), image.size});
    } else {
      image.pieces = LayOutTexturePieces(image.size, LimitsFor(settings, image.desc));
    }
  } catch (const std::bad_alloc&) {
    return AddLogTextFail(kNoRoomForImage);
  }
  // A drawable graph has to lie on a single texture, so an image that the layout split is refused.
  if (image.pieces.empty() || (image.desc.drawable && image.pieces.size() > 1)) return -1;

  if (const DrawableSettings& drawable = settings.drawableSettings; image.desc.drawable && drawable.depthBuffer) {
    // Other bit counts than 24 and 32 leave the depth format at its default.
    image.depthBuffer = true;
    if (drawable.depthBufferBits == 24) image.depthFormat = DepthFormat::k24;
    if (drawable.depthBufferBits == 32) image.depthFormat = DepthFormat::k32;
  }
  // The back end is used without a test, so `desc.hardware` must be set only when there is one.
  return GetDrawState().backend->CreateTextures(image);
}

int CreateMemImg(GraphOriginalImage& image) {
  const TextureFormatDesc& desc = image.desc;
  std::optional<MemImg> pixels;
  if (desc.blendImage) {
    // A blend image has one channel and no transparent colour, so no key is passed.
    pixels = MemImg::Setup(image.size, {MemImgFormat::kSingleChannel});
    if (!pixels) return AddLogTextFail(u"ブレンド画像用メモリイメージの作成に失敗しました\n");
  } else {
    // The key must be in the pixel format of the memory image, so the transparent colour is
    // converted by way of the same layout.
    const MemImgLayout layout{MemImgFormatFor(desc.colorBits), desc.palette, desc.alpha};
    const std::uint32_t key =
        desc.palette ? kNoTransparentIndex
                     : MakeFormatColorCode(MemImgColorFormat(layout), RgbaFromArgb(image.transparentColor));
    pixels = MemImg::Setup(image.size, layout, key);
    if (!pixels) return AddLogTextFail(u"メモリイメージの作成に失敗しました\n");
  }
  image.pixels = std::move(*pixels);
  return 0;
}

// Must run after `image`, the use positions and the sizes are set, since parts and view are
// computed from them. Memory images use the whole-pixel position, textures the fractional one.
int BuildGraphTextureDrawInfo(GraphRecord& graph) {
  if (!graph.IsTexture()) {
    const auto view = graph.image->pixels.MakeView(Rect::At(graph.usePosition, graph.size));
    if (!view) return -1;
    graph.view = *view;
    return 0;
  }
  try {
    graph.parts = ListGraphParts(graph.image->pieces, graph.usePositionF, graph.sizeF);
  } catch (const std::bad_alloc&) {
    return AddLogTextFail(u"画像描画情報格納用メモリの確保に失敗しました\n");
  }
  return graph.parts.empty() ? AddLogTextFail(kNoTexturePart) : 0;
}

// Palette pixels are kept only if the settings ask for it and no separate alpha image comes along.
// Software drawing also refuses a palette format that has alpha.
bool SuitsPaletteGraph(const BaseImage& image, const BaseImage* alpha, const GraphCreateSettings& settings) {
  const bool softwareAlpha = !GetDrawState().backend && image.format.HasAlpha();
  return settings.usePalette && !alpha && !softwareAlpha && image.format.IsPalette() &&
         image.format.HasColorMasksOf(kFormatXRGB32);
}

// Works on its own copy of the settings. The image decides about cube maps in any case, and about
// channels only when it has a channel format, where the drawable settings must agree with the
// texture's.
GraphCreateSettings AdaptedToImage(GraphCreateSettings settings, const BaseImage& image) {
  settings.cubeMap = image.cubeFaceCount == kCubeFaceCount;
  if (const ColorFormat& format = image.format; format.IsChannelFormat()) {
    settings.channelBits = format.channelBits;
    settings.channelCount = settings.drawableSettings.channelCount = format.channelCount;
    settings.floatChannels = settings.drawableSettings.floatChannels = format.isFloat;
  }
  return settings;
}

}  // namespace

// A positive `wantedHandle` asks for that very handle, anything else for a free one. Null means
// that graphics have not started or that the table made no record.
GraphRecord* AllocateGraph(const GraphCreateSettings& settings, int wantedHandle) {
  if (!IsGraphicsStarted()) return nullptr;
  GraphRecord* const graph = GraphTable().CreateAs(wantedHandle > 0 ? wantedHandle : kNoHandle);
  if (graph) {
    graph->keep = settings.keep;
    graph->keepUntilShutdown = settings.keepUntilShutdown;
  }
  return graph;
}

int BuildGraphOriginalImage(GraphRecord& graph, const GraphCreateSettings& settings, const ImageTraits& traits) {
  // Tested before the record is touched, so a bad size leaves it as it was.
  if (traits.size.width <= 0 || traits.size.height <= 0) return -1;

  try {
    graph.image = MakeTrackedShared<GraphOriginalImage>(Here());
  } catch (const std::bad_alloc&) {
    return AddLogTextFail(kNoRoomForImage);
  }
  GraphOriginalImage& image = *graph.image;
  // The description comes first: the format index, the choice between textures and memory, and the
  // creation itself all read it.
  image.desc = DescribeGraphTextureFormat(settings, traits, GetDrawState().backend, GetScreenColorBitDepth());
  image.format = ComputeTextureFormatIndex(image.desc);
  image.size = traits.size;
  image.transparentColor = settings.transparentColor;
  image.singleTexture = settings.singleTexture;
  if ((image.desc.hardware ? CreateTextures(image, settings) : CreateMemImg(image)) < 0) return -1;

  // The graph shows the whole image. Its use position is not set here, so the record should be a
  // fresh one.
  graph.size = traits.size;
  graph.sizeF = ToFloat(traits.size);
  return BuildGraphTextureDrawInfo(graph);
}

int BuildBlankGraph(GraphRecord& graph, const GraphCreateSettings& settings, const ImageTraits& traits) {
  if (BuildGraphOriginalImage(graph, settings, traits) < 0) return -1;
  // Clearing goes through the view, so it has to follow the build. Textures are not filled here.
  if (!graph.IsTexture()) graph.view.FillRaw(0);
  return 0;
}

int SetupGraphFromBaseImages(GraphRecord& graph, const LoadGraphSettings& settings, const BaseImage& image,
                             const BaseImage* alpha) {
  // Colour and alpha are combined pixel for pixel, so their sizes must be equal.
  if (alpha && alpha->Extent() != image.Extent()) return -1;
  const ImageTraits traits{.size = image.Extent(),
                           .alpha = alpha || image.format.HasAlpha(),
                           .paletteBits = SuitsPaletteGraph(image, alpha, settings.create) ? 8 : 0,
                           .blockCode = image.format.blockCode,
                           .mipLevelCount = image.mipLevelCount};
  if (BuildGraphOriginalImage(graph, AdaptedToImage(settings.create, image), traits) < 0) return -1;
  // The transfer finds the graph by its handle, which works only now that the record has an image.
  return TransferBaseImageToGraphAt(graph.Handle(), image, alpha, {}, settings.useTransparentColor);
}

int DeriveGraphChecked(GraphRecord& graph, const GraphRecord& source, const Rect& rect, PointF originF, SizeF sizeF) {
  // The start is tested in whole pixels and in fractions, because glyph cells can differ in the
  // two. The far edges are not tested but cut further down.
  const bool startsInside = source.Bounds().Contains(rect.Origin()) && originF.x >= 0 && originF.y >= 0 &&
                            originF.x < source.sizeF.width && originF.y < source.sizeF.height;
  if (!startsInside) return -1;
  // A graph of no size is not made: on textures it would lie on no piece, which is logged as such.
  if (rect.Empty() || !(sizeF.width > 0 && sizeF.height > 0)) {
    return source.IsTexture() ? AddLogTextFail(kNoTexturePart) : -1;
  }

  // Sharing the pointer keeps the pixels alive after the source graph is deleted.
  graph.image = source.image;
  graph.reloadSource = source.reloadSource;
  // `imageOrigin` counts from the reload source, `usePosition` from the shared image. Deriving at
  // (10, 20) from a graph with origin (300, 0) and position (0, 0) gives (310, 20) and (10, 20).
  graph.imageOrigin = source.imageOrigin + rect.Origin();
  graph.usePosition = source.usePosition + rect.Origin();
  graph.usePositionF = source.usePositionF + originF;
  graph.size = Intersect(rect, source.Bounds()).Extent();
  // From a source 100 wide, a start at 80 and a width of 40 leave min(40, 100 - 80) = 20.
  graph.sizeF = {std::min(sizeF.width, source.sizeF.width - originF.x),
                 std::min(sizeF.height, source.sizeF.height - originF.y)};
  return BuildGraphTextureDrawInfo(graph);
}

// Without asynchronous loading the refill runs at once and its own result comes back. Otherwise
// the answer is that of the queueing, and `refill` must own what it uses, since it can outlive
// this call.
int RunRefill(std::span<const int> graphs, std::function<int()> refill) {
  if (!IsAsyncLoadEnabled()) return refill();
  return QueueHandleWork(graphs, std::move(refill), WorkFailure::kKeepsHandles);
}

void AdoptReloadSource(GraphRecord& graph, const std::shared_ptr<const GraphReloadSource>& source) {
  // The lambda holds references to the arguments, so it has to finish before this function
  // returns.
  RunOnMainThread([&] {
    graph.reloadSource = source;
    // Only a graph that covers its image can speak for the others sharing it. A use count of 1
    // means there are none, which saves the walk through the table.
    if (!graph.CoversImage() || graph.image.use_count() == 1) return;
    GraphTable().ForEach([&](GraphRecord& other) {
      // The loading test stands first, so that the image of a record still being filled is not
      // looked at.
      if (other.IsLoading() || other.image != graph.image) return;
      other.reloadSource = source;
      // An origin of (64, 0) and a use position of (8, 16) give (72, 16). The walk meets `graph`
      // itself too, whose origin stays put as its use position is (0, 0).
      other.imageOrigin = graph.imageOrigin + other.usePosition;
    });
  });
}

}  // namespace varur
