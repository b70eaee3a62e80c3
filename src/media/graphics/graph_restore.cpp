/*
 * Refills graphs from their reload sources, and makes two small internal graphs on demand.
 * RestoreAllGraphs runs the stored callback, or the default reload if there is none, and then
 * tells the listeners. The default reload passes the graph table's records to a Reloader that
 * lives for that one pass. The internal graphs are marked for deletion instead: deleting one
 * resets its variable, so the next Acquire call builds it again.
 */
#include "media/graphics/graph_restore.h"

#include <array>
#include <set>
#include <utility>

#include "media/base/async_load.h"
#include "media/base/log.h"
#include "media/graphics/graph_record.h"
#include "media/graphics/graph_transfer.h"
#include "media/graphics/listeners.h"
#include "media/graphics/reload_source.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

// Empty until the first SetGraphRestoreCallback; after that it holds a target, as null is replaced
// by the default.
GraphRestoreCallback restoreCallback;

// Deleting the graph resets its variable.
int whiteTexture = kNoHandle;
int ssaoNoise = kNoHandle;

// Compares what decoding depends on. useTransparentColor is left out because it acts only in the
// transfer, so graphs that differ in it can share a decoded image. Sources without a path match
// only themselves.
bool DecodeAlike(const GraphReloadSource& a, const GraphReloadSource& b) {
  return &a == &b ||
         (!a.path.empty() && a.path == b.path && a.mirror == b.mirror && a.useAlphaImageFile == b.useAlphaImageFile);
}

// Graphs of one source tend to be neighbours in the table, so the last decoded image is kept for the next.
class Reloader {
 public:
  void Reload(const GraphRecord& graph) {
    // Graphs that share a block-compressed image are all served by the first one's whole transfer,
    // so the later ones are skipped before anything is decoded.
    if (!graph.reloadSource || restoredWhole_.contains(graph.image.get())) return;
    const ImageWithAlpha* const decoded = Decode(graph.reloadSource);
    if (!decoded) return;
    if (graph.image->desc.blockCode != BlockCode::kNone) {
      // A cell's edges may cut through blocks.
      TransferWholeImage(graph, decoded->image, AlphaOf(*decoded), false);
      restoredWhole_.insert(graph.image.get());
    } else {
      // imageOrigin is the image point under the graph's top-left corner, so a cell cut from (32,
      // 0) is filled from (32, 0) again.
      TransferBaseImageToGraphAt(graph.Handle(), decoded->image, AlphaOf(*decoded), graph.imageOrigin,
                                 graph.reloadSource->useTransparentColor);
    }
  }

 private:
  // Only a decoded image is kept: a source that failed is tried, and reported, again for the next graph.
  const ImageWithAlpha* Decode(const SharedSource& source) {
    // decoded_ is tested first because source_ may be null until a decode has succeeded. The
    // pointer returned holds only until the next call.
    if (decoded_ && DecodeAlike(*source_, *source)) return decoded_.get();
    source_ = source;
    decoded_ = DecodeSource(source);
    if (!decoded_) {
      AddLogFormatU16(
          source->path.empty() ? u"メモリからの画像データのローができませんでした" : u"Image File Load Error : %s",
          source->path);
    }
    return decoded_.get();
  }

  SharedSource source_;
  std::shared_ptr<const ImageWithAlpha> decoded_;
  std::set<const GraphOriginalImage*> restoredWhole_;
};

// The base image borrows the rows of `pixels`, a local copy, so the build has to finish with them
// before this returns. A row takes side * bytesPerPixel bytes: 8 * 4 = 32 for the white texture.
template <typename Pixel, std::size_t Count>
int MakeInternalGraph(int& variable, const GraphCreateSettings& settings, const ColorFormat& format, int side,
                      std::array<Pixel, Count> pixels) {
  const TargetPixels rows{reinterpret_cast<std::byte*>(pixels.data()), side * format.bytesPerPixel, &format};
  variable = BuildGraphFromBaseImagesWithSettings({settings, false}, BorrowBaseImage(rows, {side, side}), nullptr,
                                                  false, false);
  // The address of the variable is registered, so it must outlive the graph; both callers pass one
  // of the namespace's own variables.
  SetHandleResetTarget(variable, &variable);
  SetGraphDeleteOnDeviceRestore(variable, true);
  return variable;
}

}  // namespace

void SetGraphRestoreCallback(GraphRestoreCallback callback) {
  restoreCallback = callback ? std::move(callback) : GraphRestoreCallback(ReloadAllGraphsDefault);
}

bool HasGraphRestoreCallback() { return static_cast<bool>(restoreCallback); }

void ReloadAllGraphsDefault() {
  if (!IsGraphicsStarted()) return;
  AddLogTextU16(u"グラフィックを復帰します\n");
  Reloader reloader;
  for (const int handle : GraphTable().Handles()) {
    // A handle that no longer yields a record is passed over.
    if (const GraphRecord* const graph = LookupGraphRecord(handle)) reloader.Reload(*graph);
  }
  AddLogTextU16(u"グラフィックの復帰が完了しました\n");
}

void RestoreAllGraphs() {
  const InactiveWaitSuppression noWait;
  const bool async = IsAsyncLoadEnabled();
  // Loads made by the callback or the listeners thus run synchronously, and the graphs are
  // refilled before OnGraphsRestored goes out. The program's own setting is put back last.
  EnableAsyncLoad(false);
  restoreCallback ? restoreCallback() : ReloadAllGraphsDefault();
  NotifyGraphicsListeners(&GraphicsListener::OnGraphsRestored);
  EnableAsyncLoad(async);
}

int SetGraphDeleteOnDeviceRestore(int graph, bool deleted) {
  GraphRecord* const record = IsGraphicsStarted() ? GraphTable().Peek(graph) : nullptr;
  if (!record) return -1;
  record->deleteOnDeviceRestore = deleted;
  return 0;
}

void DeleteLibraryInternalGraphs() {
  if (!IsGraphicsStarted()) return;
  // The predicate names the graphs to spare, hence the negation.
  GraphTable().DeleteAllExcept([](const GraphRecord& graph) { return !graph.deleteOnDeviceRestore; });
}

int AcquireWhiteTextureGraph() {
  // After a failed build the variable is not above 0, so the next call tries again.
  if (whiteTexture > 0) return whiteTexture;
  constexpr int kSide = 8;
  std::array<std::uint32_t, kSide * kSide> pixels;
  pixels.fill(0xFFFFFFFF);
  return MakeInternalGraph(whiteTexture, ResetGraphCreateSettings(16, true, false), kFormatARGB32, kSide, pixels);
}

int AcquireSsaoNoiseGraph() {
  if (ssaoNoise > 0) return ssaoNoise;
  constexpr int kSide = 4;
  constexpr std::array<float, kSide * kSide> kNoise{
      -0.572441f, 0.197599f,  0.575093f,  -0.518323f, -0.267191f, 0.373371f, 0.570049f, 0.168796f,
      -0.400464f, -0.727753f, -0.899124f, -0.234358f, -0.282207f, 0.222607f, 0.469522f, 0.743825f};
  std::array<ColorF, kNoise.size()> pixels;
  // Each value goes into all three colour channels, with alpha at 1.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = {kNoise[i], kNoise[i], kNoise[i], 1};
  return MakeInternalGraph(ssaoNoise, ResetGraphCreateSettings(0, false, false), kFormatARGBF32, kSide, pixels);
}

}  // namespace varur
