/*
 * Turns an image source or a blank description into a graph behind a handle, or puts a new image
 * into an existing graph. The loading calls wrap their input in a shared source, and CreateGraph
 * makes the handle and passes LoadHandle the work that fills the record. That work decodes the
 * source, and falls back to a movie when no decoder takes it. Refilling needs a graph that has
 * finished loading and an image of exactly its size.
 */
#include "media/graphics/graph_load.h"

#include <utility>

#include "media/base/async_load.h"
#include "media/base/log.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph_build.h"
#include "media/graphics/graph_transfer.h"
#include "media/graphics/reload_source.h"
#include "media/io/files.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

// Makes a handle and has `fill(GraphRecord&)` run for it, now or on a loading thread.
int CreateGraph(const GraphCreateSettings& settings, bool async, auto fill) {
  WaitWhileInactive();
  // The record exists before the work starts, so an asynchronous call can hand out its handle at
  // once. `fill` may run after this function has returned, so with `async` set it must own all
  // that it captures.
  GraphRecord* const graph = AllocateGraph(settings);
  if (!graph) return -1;
  return LoadHandle(graph->Handle(), async, [graph, fill = std::move(fill)] { return fill(*graph); });
}

int FillFromSource(GraphRecord& graph, const LoadGraphSettings& settings, const SharedSource& source) {
  // The source is attached before the setup, so a decoded graph already carries what it can be
  // restored from.
  if (const auto decoded = DecodeSource(source)) {
    graph.reloadSource = source;
    return SetupGraphFromBaseImages(graph, settings, decoded->image, AlphaOf(*decoded));
  }
  // Only a source with a path can be a missing file. One from memory has an empty path and goes
  // straight on to the movie attempt.
  if (!source->path.empty() && !OpenStreamByPath(source->path)) {
    AddLogFormatU16(u"画像ファイル %s がありません", source->path);
    return -1;
  }
  return LoadGraphAsMovie(graph, settings.create, source);
}

int CreateGraphFromSource(const LoadGraphSettings& settings, const SharedSource& source, bool async) {
  // A null source fails here, before a handle is allocated.
  if (!source) return -1;
  return CreateGraph(settings.create, async,
                     [settings, source](GraphRecord& graph) { return FillFromSource(graph, settings, source); });
}

int RefillFromSource(GraphRecord& graph, const SharedSource& source) {
  const auto decoded = DecodeSource(source);
  // The sizes must be equal: a 64x32 image is refused for a 64x64 graph, and the graph keeps its
  // pixels and its old source.
  if (!decoded || decoded->image.Extent() != graph.size) return -1;
  if (TransferBaseImageToGraphAt(graph.Handle(), decoded->image, AlphaOf(*decoded), {}, source->useTransparentColor) <
      0) {
    return -1;
  }
  // Adopted only after the transfer succeeded, so a failed refill does not replace the source the
  // graph is restored from.
  AdoptReloadSource(graph, source);
  return 0;
}

int RefillGraph(int handle, const SharedSource& source) {
  WaitWhileInactive();
  // Must come before the lookup, which would complete a pending load instead of refusing it.
  if (!source || IsHandleAsyncLoading(handle) != 0) return -1;
  GraphRecord* const graph = LookupGraphRecord(handle);
  if (!graph) return -1;
  return RunRefill({&handle, 1}, [graph, source] { return RefillFromSource(*graph, source); });
}

}  // namespace

int LoadImageToGraph(std::string_view path) {
  const LoadGraphSettings settings = InitLoadGraphSettings();
  return CreateGraphFromSource(settings, SourceFromPath(settings, path, false), IsAsyncLoadEnabled());
}

int LoadBlendImageGraph(std::string_view path) {
  LoadGraphSettings settings = InitLoadGraphSettings();
  settings.create.blendImage = true;
  return CreateGraphFromSource(settings, SourceFromPath(settings, path, false), IsAsyncLoadEnabled());
}

int CreateGraphFromImageInMemory(ImageFileBytes file, bool mirror) {
  return CreateGraphFromImageInMemoryWithSettings(InitLoadGraphSettings(), file, mirror, IsAsyncLoadEnabled());
}

int CreateGraphFromImageInMemoryWithSettings(const LoadGraphSettings& settings, ImageFileBytes file, bool mirror,
                                             bool async) {
  return CreateGraphFromSource(settings, SourceFromBytes(settings, file, mirror), async);
}

int CreateGraphFromBaseImagePair(const BaseImage& image, const BaseImage* alpha, bool mirror) {
  return BuildGraphFromBaseImagesWithSettings(InitLoadGraphSettings(), image, alpha, mirror, IsAsyncLoadEnabled());
}

int BuildGraphFromBaseImagesWithSettings(const LoadGraphSettings& settings, const BaseImage& image,
                                         const BaseImage* alpha, bool mirror, bool async) {
  return CreateGraphFromSource(settings, SourceFromPixels(settings, image, alpha, mirror), async);
}

int BuildGraphFromBaseImages(const BaseImage& image, const BaseImage* alpha) {
  const LoadGraphSettings settings = InitLoadGraphSettings();
  // Capturing by reference works only because `async` is false here: the images are read before
  // this call returns.
  return CreateGraph(settings.create, false,
                     [&](GraphRecord& graph) { return SetupGraphFromBaseImages(graph, settings, image, alpha); });
}

int CreateBlankGraph(Size size) {
  return CreateBlankGraphWithSettings(CaptureGraphCreateSettings(), size, 0, IsAsyncLoadEnabled());
}

int CreateDrawableScreenGraph(Size size, bool alpha) {
  // Without a back end drawing is done in software, and the call fails before it makes a handle.
  if (alpha && !GetDrawState().backend) return -1;
  GraphCreateSettings settings = CaptureGraphCreateSettings();
  settings.drawable = true;
  settings.drawableSettings.alpha = alpha;
  return CreateBlankGraphWithSettings(settings, size, 0, IsAsyncLoadEnabled());
}

int CreateBlankGraphWithSettings(const GraphCreateSettings& settings, Size size, int paletteBits, bool async) {
  const ImageTraits traits{.size = size, .alpha = settings.alpha, .paletteBits = paletteBits};
  return CreateGraph(settings, async,
                     [settings, traits](GraphRecord& graph) { return BuildBlankGraph(graph, settings, traits); });
}

int RefillGraphFromImageFile(std::string_view path, int graph, bool mirror) {
  return RefillGraph(graph, SourceFromPath(InitLoadGraphSettings(), path, mirror));
}

int RefillGraphFromMemImage(ImageFileBytes file, int graph, bool mirror) {
  return RefillGraph(graph, SourceFromBytes(InitLoadGraphSettings(), file, mirror));
}

int DrawBaseImageViaTempGraph(Point at, const BaseImage& image) {
  // Built synchronously, so the pixels are complete when the draw below reads them.
  const int graph = BuildGraphFromBaseImages(image, nullptr);
  const int result = DrawGraphAt(at, graph, image.format.HasAlpha());
  // The graph can go right after the draw, because destroying its device objects first draws what
  // is still queued with them.
  DeleteHandleObject(graph);
  return result;
}

}  // namespace varur
