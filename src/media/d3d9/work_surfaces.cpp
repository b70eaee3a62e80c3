#include "media/d3d9/work_surfaces.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "media/base/clock.h"
#include "media/base/log.h"
#include "media/base/memory.h"

namespace varur::d3d9 {
namespace {

constexpr std::size_t kMaxSurfaces = 2048;

bool IsHeld(const std::shared_ptr<WorkSurface>& work) { return work.use_count() > 1; }

}  // namespace

std::shared_ptr<const WorkSurface> WorkSurfacePool::Acquire(const WorkShape& shape) {
  const auto found =
      std::ranges::find_if(surfaces_, [&](const auto& work) { return work->shape == shape && !IsHeld(work); });
  const std::shared_ptr<WorkSurface> work = found != surfaces_.end() ? *found : Create(shape);
  if (work) {
    ++work->useCount;
    work->lastUseMilliseconds = GetTickMilliseconds();
  }
  return work;
}

std::shared_ptr<WorkSurface> WorkSurfacePool::Create(const WorkShape& shape) {
  if (surfaces_.size() >= kMaxSurfaces)
    surfaces_.erase(std::ranges::min_element(surfaces_, {}, &WorkSurface::useCount));

  const auto work = std::make_shared<WorkSurface>(WorkSurface{shape});
  for (int attempt = 0; attempt < 2; ++attempt) {
    const HRESULT result = CreateLevels(*work);
    if (SUCCEEDED(result)) return surfaces_.emplace_back(work);
    LogRefusal(shape, result);
    // It may be the others that take up the memory.
    std::erase_if(surfaces_, [](const auto& other) { return !IsHeld(other); });
  }
  return nullptr;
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
  HRESULT result =
      device_->CreateTexture(size.width, size.height, textureLevels, 0, format, D3DPOOL_SYSTEMMEM, &texture, nullptr);
  for (int level = 0; level < textureLevels && SUCCEEDED(result); ++level) {
    result = texture->GetSurfaceLevel(level, &work.levels[level]);
  }
  return result;
}

void WorkSurfacePool::LogRefusal(const WorkShape& shape, HRESULT result) const {
  const bool plain = shape.textureLevels == 0;
  const std::size_t bytes = GetTrackedAllocTotal();
  AddLogFormatU16(
      u"%s  エラーコード:0x%08x SizeX:%d SizeY:%d Format:%d 総メモリ確保数:%d 総確保メモリサイズ:%dByte(%dKByte)",
      plain ? u"メモリサーフェスの作成に失敗しました PosNo.1" : u"メモリテクスチャの作成に失敗しました", result,
      shape.size.width, shape.size.height, shape.format, GetTrackedAllocCount(), bytes, bytes / 1024);

  static bool listed = false;
  if (std::exchange(listed, true)) return;
  AddLogFormatU16(u"非管理テクスチャへのデータ転送用システムメモリ配置%sの数：%d",
                  plain ? u"サーフェス" : u"テクスチャ", surfaces_.size());
  for (int number = 0; const auto& work : surfaces_) {
    AddLogFormatU16(u"No%d. UseFlag:%d UseCount:%d SizeX:%d SizeY:%d Format:%d", number++, IsHeld(work), work->useCount,
                    work->shape.size.width, work->shape.size.height, work->shape.format);
  }
}

void WorkSurfacePool::ReleaseIdle(int nowMilliseconds) {
  std::erase_if(surfaces_, [&](const auto& work) {
    // The clock has 31 bits.
    return !IsHeld(work) && ((nowMilliseconds - work->lastUseMilliseconds) & INT_MAX) >= kIdleMilliseconds;
  });
}

}  // namespace varur::d3d9
