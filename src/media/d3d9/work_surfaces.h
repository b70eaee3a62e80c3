// The surfaces in system memory through which pixels pass to and from the device's own. They are kept for a while,
// because a game tends to transfer the same sizes again and again.
#pragma once

#include <memory>
#include <vector>

#include "media/base/tracked.h"
#include "media/d3d9/texture.h"

namespace varur::d3d9 {

struct WorkShape {
  Size size;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  // Above 0 for the levels of a texture, which unlike a plain surface can be smaller than one block.
  int textureLevels = 0;

  friend bool operator==(const WorkShape&, const WorkShape&) = default;
};

struct WorkSurface {
  WorkShape shape;
  TrackedVector<Surface> levels{TrackedAllocator<Surface>()};
  int slot = 0;  // the lowest free one of its pool when it was made; the log names it
  int useCount = 0;
  int lastUseMilliseconds = 0;  // when it was last seen held; the release follows within one pass of the pump
};

// Main thread only.
class WorkSurfacePool {
 public:
  static constexpr int kIdleMilliseconds = 2000;
  // Of plain surfaces, and as many of textures.
  static constexpr std::size_t kMaxSurfaces = 2048;
  // More of one shape held at once means that a caller forgets to give them back.
  static constexpr int kMaxHeldOfOneShape = 16;

  explicit WorkSurfacePool(const Device& device) : device_(device) {}

  // Nobody else is given it while the caller holds it. Null if it cannot be made, if the pool is full of held ones or
  // if kMaxHeldOfOneShape of its shape are held.
  std::shared_ptr<const WorkSurface> Acquire(const WorkShape& shape);

  // Of those that nobody holds, those last held kIdleMilliseconds or more ago.
  void ReleaseIdle(int nowMilliseconds);
  void ReleaseAll() { surfaces_.clear(); }
  std::size_t Count() const { return surfaces_.size(); }
  // Of plain surfaces, or of texture levels.
  std::size_t Count(bool plain) const;

 private:
  std::shared_ptr<WorkSurface> Create(const WorkShape& shape);
  bool MakeRoom(bool plain);
  int FreeSlot(bool plain) const;
  HRESULT CreateLevels(WorkSurface& work) const;
  void LogRefusal(const WorkShape& shape, HRESULT result) const;

  const Device& device_;
  TrackedVector<std::shared_ptr<WorkSurface>> surfaces_{TrackedAllocator<std::shared_ptr<WorkSurface>>()};
};

}  // namespace varur::d3d9
