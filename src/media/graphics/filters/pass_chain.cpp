#include "media/graphics/filters/pass_chain.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>

#include "media/base/log.h"
#include "media/base/tracked.h"
#include "media/graphics/backend.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_restore.h"
#include "media/graphics/system.h"
#include "media/text/convert.h"

namespace varur::filter {
namespace {

constexpr DrawState& state = GetDrawState();

// Work textures that may be in use together.
enum class Slot { kSource, kSecond, kEvenPass, kOddPass };

// Both hold handles, which are made on first use. Deleting one resets its entry.
struct ByText {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a < b; }
};
using WorkTextureKey = std::tuple<Slot, int, int, int>;
TrackedMap<TrackedString, int, ByText> shaders{TrackedAllocator<std::pair<const TrackedString, int>>()};
TrackedMap<WorkTextureKey, int> workTextures{TrackedAllocator<std::pair<const WorkTextureKey, int>>()};

// The key is copied only for a new entry.
int FindOrMake(auto& cache, const auto& key, auto copyKey, auto make) {
  auto entry = cache.find(key);
  if (entry == cache.end()) entry = cache.try_emplace(copyKey(key), kNoHandle).first;
  int& handle = entry->second;
  if (handle < 0) {
    handle = make();
    if (handle >= 0) SetHandleResetTarget(handle, &handle);
  }
  return handle;
}

const ShaderRecord* GetShader(const std::string& name) {
  const auto copyName = [](const std::string& text) { return ToTracked(text); };
  const int shader = FindOrMake(shaders, name, copyName, [&] {
    return CreateShaderHandleFromMemory(ShaderKind::kPixel, std::as_bytes(state.backend->FindFilterShader(name)));
  });
  if (shader < 0) AddLogFormatU16(u"フィルター用シェーダーの作成に失敗しました %s.pso", Utf8ToUtf16(name));
  return GetShaderHandleObject(shader);
}

// The bits of a float channel, 0 for anything but floats. Direct3D 9 also counts a graph made in one of its float
// formats as float.
int FloatChannelBits(int handle) {
  if (const ShadowMapRecord* const shadowMap = GetShadowMapHandleObject(handle)) return shadowMap->floatTexels ? 16 : 0;
  const GraphRecord* const graph = LookupGraphRecord(handle);
  if (!graph) return 0;
  const TextureFormatDesc& desc = graph->image->desc;
  constexpr int kFirstHalfFloatFormat = 17, kFirstFloatFormat = 20, kLastFloatFormat = 22;
  if (GetGraphicsApi() == GraphicsApi::kDirect3D9 && desc.platformFormat >= kFirstHalfFloatFormat &&
      desc.platformFormat <= kLastFloatFormat) {
    return desc.platformFormat >= kFirstFloatFormat ? 32 : 16;
  }
  if (!desc.floatChannels) return 0;
  return desc.channelBits == 32 ? 32 : 16;
}

// A drawable graph of at least `size` that can hold the pixels of `model`. Sizes are rounded up so that few are made.
// Direct3D 9 makes float ones of four channels as wide as the model's; Direct3D 11 asks only for floats, and
// one serves every float model.
int GetWorkTexture(Slot slot, Size size, int model) {
  const auto roundUp = [](int length) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(length))); };
  size = {roundUp(size.width), roundUp(size.height)};
  const bool channelsOfTheModel = GetGraphicsApi() == GraphicsApi::kDirect3D9;
  const int modelBits = FloatChannelBits(model);
  const int floatBits = channelsOfTheModel || modelBits == 0 ? modelBits : 16;
  const WorkTextureKey key(slot, size.width, size.height, floatBits);
  const int graph = FindOrMake(workTextures, key, std::identity(), [&] {
    GraphCreateSettings settings = ResetDrawableGraphCreateSettings(32, true);
    settings.drawableSettings.floatChannels = floatBits != 0;
    if (channelsOfTheModel && floatBits != 0) {
      settings.drawableSettings.channelCount = 4;
      settings.channelBits = floatBits;
    }
    return CreateBlankGraphWithSettings(settings, size);
  });
  if (graph < 0) AddLogFormatU16(u"作業用描画可能テクスチャの作成に失敗しました Size:%dx%d", size.width, size.height);
  return graph;
}

// Pixels that lie in one texture. Nothing outside `bounds` is theirs.
struct Place {
  FilterSurface surface;
  Rect bounds;
};

Place PlaceOf(const GraphRecord& graph, const GraphDrawInfo& part) {
  return {{part.piece->texture.get(), &graph, part.piece->textureSize}, Rect::At(part.source, part.size)};
}

// Of a graph's first part, a shadow map or the back screen.
std::optional<Place> PlaceOf(int handle) {
  if (const GraphRecord* const graph = LookupGraphRecord(handle)) return PlaceOf(*graph, graph->parts.front());
  const ShadowMapRecord* const shadowMap = GetShadowMapHandleObject(handle);
  const std::optional<Size> size = QueryGraphDimensions(handle);
  if (!size) return std::nullopt;
  return Place{{shadowMap ? shadowMap->object.get() : nullptr, nullptr, *size}, Rect::At({}, *size)};
}

// `rect` counts from the corner of `place`.
Place Within(const Place& place, const Rect& rect) {
  return {place.surface, Rect::At(place.bounds.Origin() + rect.Origin(), rect.Extent())};
}

FilterInput AsInput(const Place& place, std::optional<RectF> part = std::nullopt) {
  const RectF rect = part.value_or(RectF::At({}, ToFloat(place.bounds.Extent())));
  const auto [x, y] = ToFloat(place.bounds.Origin());
  const auto [width, height] = ToFloat(place.surface.size);
  return {place.surface,
          {(x + rect.left) / width, (y + rect.top) / height, (x + rect.right) / width, (y + rect.bottom) / height}};
}

// The two registers that every shader has for each of its first two textures; see shaders/common.hlsl.
void Describe(const Place& place, std::span<Vector4F> registers) {
  const RectF bounds = ToFloat(place.bounds);
  const auto [width, height] = ToFloat(place.surface.size);
  registers[0] = {(bounds.left + 0.5f) / width, (bounds.top + 0.5f) / height, (bounds.right - 0.5f) / width,
                  (bounds.bottom - 0.5f) / height};
  registers[1] = {1 / width, 1 / height, width, height};
}

// `reach` is what the shader may read of the source's texture, by default the source alone.
bool Draw(const PlannedPass& planned, const Place& source, const std::optional<Place>& second, const Place& target,
          const std::optional<Place>& reach = std::nullopt, BlendMode output = BlendMode::kReplace) {
  std::vector<Vector4F> constants(4);
  constants.insert(constants.end(), planned.constants.begin(), planned.constants.end());
  FilterPass pass{.shader = GetShader(planned.shader),
                  .output = output,
                  .constants = constants,
                  .target = target.surface,
                  .area = target.bounds,
                  .source = AsInput(source),
                  .linear = planned.linear,
                  .secondIsDepth = planned.secondIsDepth};
  Describe(reach.value_or(source), constants);
  if (second) {
    pass.second = AsInput(*second, planned.secondRect);
    Describe(*second, std::span(constants).subspan(2));
  }
  if (planned.noise) {
    const std::optional<Place> noise = PlaceOf(AcquireSsaoNoiseGraph());
    if (!noise) return false;
    pass.noise = noise->surface;
  }
  return pass.shader && state.backend->DrawFilterPass(pass) == 0;
}

// Copies a rectangle of a graph, from however many textures, to the corner of `target`.
bool Gather(const GraphRecord& graph, const Rect& rect, const Place& target) {
  return std::ranges::all_of(graph.parts, [&](const GraphDrawInfo& part) {
    const Rect share = Intersect(rect, Rect::At(part.destination, part.size));
    const auto from = [&](Point corner) { return Rect::At(share.Origin() - corner, share.Extent()); };
    return share.Empty() || Draw({"Copy"}, Within(PlaceOf(graph, part), from(part.destination)), {},
                                 Within(target, from(rect.Origin())));
  });
}

// A shader can read a graph only if it lies in one texture.
std::optional<Place> MakeReadable(int handle, Slot slot) {
  const GraphRecord* const graph = LookupGraphRecord(handle);
  if (!graph || graph->parts.size() == 1) return PlaceOf(handle);
  const std::optional<Place> work = PlaceOf(GetWorkTexture(slot, graph->size, handle));
  if (!work || !Gather(*graph, graph->Bounds(), *work)) return std::nullopt;
  return Within(*work, graph->Bounds());
}

class PassChain {
 public:
  PassChain(const GraphFilterInfo& info, const FilterPlan& plan)
      : info_(info),
        plan_(plan),
        destination_(*PlaceOf(info.destination)),
        visible_(Intersect(plan.written, Rect::At({}, *QueryGraphDimensions(info.destination)))) {}

  bool Run() {
    if (visible_.Empty()) return ClearSource();
    const std::optional<Place> source = MakeReadable(info_.source, Slot::kSource);
    if (!source) return false;
    around_ = *source;
    input_ = Within(*source, plan_.read);
    for (std::size_t i = 0; i < plan_.passes.size(); ++i) {
      if (!RunPass(plan_.passes[i], i % 2 == 0 ? Slot::kEvenPass : Slot::kOddPass)) return false;
    }
    if (result_ == info_.destination) return true;
    const Rect all = Rect::At({}, visible_.Extent());
    return ClearSource() && CopyGraphRectToGraph({result_}, all, visible_.Origin(), info_.destination) == 0;
  }

 private:
  bool RunPass(const PlannedPass& pass, Slot slot) {
    std::optional<Place> second;
    if (pass.second) {
      if (IsGraphHandleValid(*pass.second)) second = MakeReadable(*pass.second, Slot::kSecond);
      if (!second) return false;
    }
    const bool direct = &pass == &plan_.passes.back() && CanDrawIntoDestination(second);
    result_ = direct ? info_.destination : GetWorkTexture(slot, visible_.Extent(), info_.destination);
    const std::optional<Place> whole = PlaceOf(result_);
    if (!whole) return false;
    const Place target = Within(*whole, direct ? plan_.written : Rect::At({}, plan_.written.Extent()));

    // What shows through the gaps must be the destination, and not an earlier use of the work texture.
    const GraphRecord* const underneath = destination_.surface.graph;
    if (plan_.leavesGaps && !direct && !(underneath && Gather(*underneath, visible_, target))) return false;
    const bool first = &pass == &plan_.passes.front();
    const std::optional<Place> reach = first && pass.readsAround ? std::optional(around_) : std::nullopt;
    return Draw(pass, std::exchange(input_, target), second, target, reach, info_.output);
  }

  bool CanDrawIntoDestination(const std::optional<Place>& second) const {
    const FilterSurface& target = destination_.surface;
    if (!target.texture) return true;
    if (target.texture == input_.surface.texture || (second && target.texture == second->surface.texture)) return false;
    // What runs past a derived graph would land on its neighbours.
    return !target.graph || (target.graph->image->desc.drawable && visible_ == plan_.written);
  }

  bool ClearSource() const { return !plan_.clearsSource || FillGraphRect(info_.source, info_.rect, {}) == 0; }

  const GraphFilterInfo& info_;
  const FilterPlan& plan_;
  const Place destination_;
  const Rect visible_;  // what the destination has room for
  Place around_;        // all of the source graph
  Place input_;
  int result_ = kNoHandle;  // holds the last pass's output
};

}  // namespace

bool CanRunOnDevice(const FilterPlan& plan) {
  return std::ranges::none_of(
      plan.passes, [](const PlannedPass& pass) { return state.backend->FindFilterShader(pass.shader).empty(); });
}

int RunOnDevice(const GraphFilterInfo& info, const FilterPlan& plan) {
  if (!state.backend->IsDeviceCreated()) return -1;
  FlushDrawBatch();
  return PassChain(info, plan).Run() ? 0 : -1;
}

void ReleaseDeviceFilterCaches() {
  const auto released = [](const auto& entry) { return entry.second < 0; };
  std::erase_if(shaders, released);
  std::erase_if(workTextures, released);
}

}  // namespace varur::filter
