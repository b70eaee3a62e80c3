/*
 * Lends out surfaces in system memory and gets them back without a call: one is free again as soon
 * as the pool's own pointer is the only one left. Acquire prefers a free surface of the same
 * shape. Otherwise Create makes room, picks a slot and has the device make the levels; if that
 * fails, it drops the free surfaces of both kinds and tries once more. ReleaseIdle gives up those
 * that have lain free for a while.
 */
#include "media/d3d9/work_surfaces.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "media/base/clock.h"
#include "media/base/log.h"
#include "media/base/memory.h"
#include "media/base/tracked.h"

namespace varur::d3d9 {
namespace {

bool IsHeld(const std::shared_ptr<WorkSurface>& work) { return work.use_count() > 1; }

// Plain surfaces and texture levels are two pools, each with its own room.
bool IsPlain(const WorkShape& shape) { return shape.textureLevels == 0; }

}  // namespace

std::shared_ptr<const WorkSurface> WorkSurfacePool::Acquire(const WorkShape& shape) {
  int held = 0;
  std::shared_ptr<WorkSurface> work;
  // Taken by reference, since a copy would raise the count and make each surface look held.
  for (const std::shared_ptr<WorkSurface>& each : surfaces_) {
    if (each->shape != shape) continue;
    if (!IsHeld(each)) {
      work = each;
      break;
    }
    ++held;
  }
  // With 15 held and none free a 16th is made; with 16 held the answer is null.
  if (!work && held < kMaxHeldOfOneShape) work = Create(shape);
  if (work) {
    ++work->useCount;
    work->lastUseMilliseconds = GetTickMilliseconds();
  }
  return work;
}

std::shared_ptr<WorkSurface> WorkSurfacePool::Create(const WorkShape& shape) {
  // Has to come before FreeSlot, which finds a slot only while fewer than kMaxSurfaces of this
  // kind exist.
  if (!MakeRoom(IsPlain(shape))) return nullptr;
  const auto work = MakeTrackedShared<WorkSurface>(Here(), WorkSurface{shape});
  work->slot = FreeSlot(IsPlain(shape));
  for (int attempt = 0; attempt < 2; ++attempt) {
    const HRESULT result = CreateLevels(*work);
    // It joins the pool only once its levels exist, so no later Acquire can come upon an
    // incomplete one.
    if (SUCCEEDED(result)) return surfaces_.emplace_back(work);
    LogRefusal(shape, result);
    // It may be the others that take up the memory.
    std::erase_if(surfaces_, [](const auto& other) { return !IsHeld(other); });
  }
  return nullptr;
}

// A full pool gives up the free surface that was wanted least often, of equals the one in the highest slot. Held ones
// stay.
bool WorkSurfacePool::MakeRoom(bool plain) {
  if (Count(plain) < kMaxSurfaces) return true;
  auto least = surfaces_.end();
  for (auto each = surfaces_.begin(); each != surfaces_.end(); ++each) {
    if (IsPlain((*each)->shape) != plain || IsHeld(*each)) continue;
    // The count is negated so that the greatest rank is the one to go: of use counts 3, 1 and 1 in
    // slots 0, 4 and 9, that is slot 9.
    const auto rank = [](const auto& work) { return std::pair(-work->useCount, work->slot); };
    if (least == surfaces_.end() || rank(*each) > rank(*least)) least = each;
  }
  if (least == surfaces_.end()) return false;
  surfaces_.erase(least);
  return true;
}

int WorkSurfacePool::FreeSlot(bool plain) const {
  std::vector<bool> taken(kMaxSurfaces);
  for (const auto& work : surfaces_) {
    if (IsPlain(work->shape) == plain) taken[static_cast<std::size_t>(work->slot)] = true;
  }
  // With slots 0, 1 and 3 taken this gives 2.
  return static_cast<int>(std::ranges::find(taken, false) - taken.begin());
}

HRESULT WorkSurfacePool::CreateLevels(WorkSurface& work) const {
  const auto& [size, format, textureLevels] = work.shape;
  work.levels.resize(std::max(textureLevels, 1));
  if (textureLevels == 0) {
    return device_->CreateOffscreenPlainSurface(size.width, size.height, format, D3DPOOL_SYSTEMMEM, &work.levels[0],
                                                nullptr);
  }
  // Its surfaces keep it alive.
  ComPtr<IDirect3DTexture9> texture;
  HRESULT result = device_->CreateTexture(size.width, size.height, textureLevels, D3DUSAGE_DYNAMIC, format,
                                          D3DPOOL_SYSTEMMEM, &texture, nullptr);
  // Stops at the first level that is refused, and that result stands for the whole texture.
  for (int level = 0; level < textureLevels && SUCCEEDED(result); ++level) {
    result = texture->GetSurfaceLevel(level, &work.levels[level]);
  }
  return result;
}

// The first refusal of each kind in the program's run also lists what the pool holds.
void WorkSurfacePool::LogRefusal(const WorkShape& shape, HRESULT result) const {
  const bool plain = IsPlain(shape);
  const auto log = [&](const char16_t* what) {
    const std::size_t bytes = GetTrackedAllocTotal();
    AddLogFormatU16(
        u"%s  エラーコード:0x%08x SizeX:%d SizeY:%d Format:%d 総メモリ確保数:%d 総確保メモリサイズ:%dByte(%dKByte)",
        what, result, shape.size.width, shape.size.height, shape.format, GetTrackedAllocCount(), bytes, bytes / 1024);
  };
  log(plain ? u"メモリサーフェスの作成に失敗しました PosNo.1" : u"メモリテクスチャの作成に失敗しました");

  static bool surfacesListed = false;
  static bool texturesListed = false;
  // The exchange sets the flag and returns its old value, so only the first refusal of a kind gets
  // past this line.
  if (std::exchange(plain ? surfacesListed : texturesListed, true)) return;
  log(plain ? u"メモリサーフェスの作成に失敗しました PosNo.2" : u"メモリテクスチャの作成に失敗しました");
  const auto ofKind = [&](const auto& work) { return IsPlain(work->shape) == plain; };
  AddLogFormatU16(u"非管理テクスチャへのデータ転送用システムメモリ配置%sの数：%d",
                  plain ? u"サーフェス" : u"テクスチャ", static_cast<int>(Count(plain)));
  // Slot by slot.
  std::vector<const std::shared_ptr<WorkSurface>*> listed;
  for (const auto& work : surfaces_) {
    // Points at the pool's own entry. A copy would raise the count, and the list below would show
    // each surface as in use.
    if (ofKind(work)) listed.push_back(&work);
  }
  std::ranges::sort(listed, {}, [](const auto* work) { return (*work)->slot; });
  for (const auto* entry : listed) {
    const WorkSurface& work = **entry;
    const auto& [size, format, levels] = work.shape;
    if (plain) {
      AddLogFormatU16(u"No%d. UseFlag:%d UseCount:%d SizeX:%d SizeY:%d Format:%d", work.slot, IsHeld(*entry),
                      work.useCount, size.width, size.height, format);
    } else {
      // A WorkShape has nothing to say about cubes, so that field is a fixed 0.
      AddLogFormatU16(u"No%d. UseFlag:%d UseCount:%d CubeMap:%d SizeX:%d SizeY:%d MipMapCount:%d Format:%d", work.slot,
                      IsHeld(*entry), work.useCount, 0, size.width, size.height, levels, format);
    }
  }
}

std::size_t WorkSurfacePool::Count(bool plain) const {
  return static_cast<std::size_t>(
      std::ranges::count_if(surfaces_, [plain](const auto& work) { return IsPlain(work->shape) == plain; }));
}

void WorkSurfacePool::ReleaseIdle(int nowMilliseconds) {
  // The mask keeps the difference right when the clock wraps: last used at 2147483000 and now 1500
  // gives 648 + 1500 = 2148, enough for release. A time earlier than the last use would count as a
  // very long wait.
  std::erase_if(surfaces_, [&](const auto& work) {
    if (IsHeld(work)) {
      // Time spent held is not idle time, so the wait starts at the last pass that saw it held.
      work->lastUseMilliseconds = nowMilliseconds;
      return false;
    }
    // The clock has 31 bits.
    return ((nowMilliseconds - work->lastUseMilliseconds) & INT_MAX) >= kIdleMilliseconds;
  });
}

}  // namespace varur::d3d9
