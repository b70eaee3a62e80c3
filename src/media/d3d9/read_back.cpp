/*
 * Reads pixels of the screen or of a graph, and copies them into drawable graphs. A source is
 * first resolved to a surface with its possible ways of reading, then locked directly if it can
 * be, or else copied to a new render target and from there to system memory. The lock and the
 * memory surface are kept in the renderer, so a returned image is a view that stays valid only
 * until the pixels are unlocked or the next read begins. Both public ways in finish the queued
 * drawing first, so that the surface holds it.
 */
#include "media/d3d9/read_back.h"

#include <algorithm>

#include "media/base/clock.h"
#include "media/d3d9/draw_2d.h"
#include "media/d3d9/handle_objects.h"
#include "media/graphics/device_log.h"
#include "media/window/screen_mode.h"

namespace varur::d3d9 {
namespace {

struct Readable {
  IDirect3DSurface9* surface = nullptr;
  const Texture* texture = nullptr;  // if a draw can sample the surface through it
  bool lockable = false;
};

Readable Find(const Renderer& renderer, const DeviceSurface& source) {
  if (!source.graph) {
    // A direct lock is meant for the real back buffer alone; once a sub back buffer stands in for
    // it, reading goes through a copy.
    return {renderer.Screen(), renderer.screenTexture ? &renderer.screenTexture : nullptr,
            renderer.locksBackBuffer && !renderer.subBackBuffer};
  }
  TextureObject* const object = ObjectOf(*source.piece);
  if (!object) return {};
  const Texture& texture = object->ForReading();
  // A draw can stand in for the copy only with a plain texture at its top level. Cube faces and
  // smaller mip levels are left to the surface copy.
  const bool sampled = texture.Shape().faces == 1 && source.mipLevel == 0;
  return {texture.SurfaceOf(source.surface, source.mipLevel), sampled ? &texture : nullptr,
          texture.Shape().pool == D3DPOOL_MANAGED};
}

// The device copies between render targets of one format; for anything else a draw is the way that every driver has.
bool Copy(Renderer& renderer, const Readable& source, const Rect& from, IDirect3DSurface9* target, Point at) {
  const Rect to = Rect::At(at, from.Extent());
  // A source without a texture takes the device's copy whatever its format, since there is nothing
  // for a draw to sample.
  if (source.texture && (!source.texture->IsDrawable() || FormatOf(*source.surface) != FormatOf(*target))) {
    return DrawCopyPass(renderer, {{CopySource(*source.texture, from)}, target, to});
  }
  return SUCCEEDED(CopySurfaceRect(renderer.device, source.surface, from, target, to));
}

// In the source's format if the device can draw into that. Null on failure.
Surface CopyToNewTarget(Renderer& renderer, const Readable& source, const Rect& rect) {
  const D3DFORMAT format = FormatOf(*source.surface);
  const bool drawable = ColorFormatOfD3DFormat(format) && renderer.device.Supports(format, D3DUSAGE_RENDERTARGET);
  const Surface copy = CreateRenderTarget(renderer.device, rect.Extent(), drawable ? format : D3DFMT_A8R8G8B8);
  if (!copy) AddLogTextU16(u"バックバッファロック用描画可能サーフェスの作成に失敗しました\n");
  return copy && Copy(renderer, source, rect, copy.Get(), {}) ? copy : Surface();
}

std::optional<BaseImage> Lock(Renderer& renderer, IDirect3DSurface9* surface, const Rect& rect) {
  const ColorFormat* const format = ColorFormatOfD3DFormat(FormatOf(*surface));
  if (!format) return std::nullopt;
  // The lock lives in the renderer because the returned image only borrows its memory. Emplacing a
  // new one ends the lock that was there before.
  const SurfaceLock& lock = renderer.readLock.emplace(surface, rect, D3DLOCK_READONLY);
  if (!lock) return std::nullopt;
  return BorrowBaseImage({lock.Row(0), lock.Pitch(), format}, rect.Extent());
}

std::optional<BaseImage> LockCopy(Renderer& renderer, const Readable& source, const Rect& rect) {
  const Surface copy = CopyToNewTarget(renderer, source, rect);
  if (!copy) return std::nullopt;
  // GetRenderTargetData needs a system-memory surface of the same size and format as its source,
  // so the format is taken from the copy, which may differ from the original's.
  renderer.readSurface = renderer.workSurfaces.Acquire({rect.Extent(), FormatOf(*copy.Get())});
  if (!renderer.readSurface) {
    AddLogTextU16(u"バックバッファロック用システムメモリサーフェスの作成に失敗しました\n");
    return std::nullopt;
  }
  // The copy may have been a draw, so a scene can be open again although the caller has already
  // finished drawing.
  renderer.state.EndSceneIfBegun();
  IDirect3DSurface9* const inMemory = renderer.readSurface->levels.front().Get();
  if (FAILED(renderer.device->GetRenderTargetData(copy.Get(), inMemory))) return std::nullopt;
  return Lock(renderer, inMemory, Rect::At({}, rect.Extent()));
}

// Until the pixels are in ordinary memory; a locked surface can be slow to read.
std::optional<std::uint64_t> TimeRead(Renderer& renderer, auto lock) {
  const std::uint64_t start = GetPerfCounterValue();
  const std::optional<BaseImage> view = lock();
  std::optional<BaseImage> copy = view ? AllocBaseImage(view->Extent(), view->format) : std::nullopt;
  if (copy) PixelFormatConvertBlt(copy->AsTarget(), {}, view->AsSource(), view->Bounds());
  UnlockPixels(renderer);
  return copy ? std::optional(PerfCountToNanoseconds(GetPerfCounterValue() - start)) : std::nullopt;
}

}  // namespace

std::optional<BaseImage> LockPixelsForRead(Renderer& renderer, const DeviceSurface& source, const Rect& rect) {
  UnlockPixels(renderer);
  renderer.FinishDrawing();
  const Readable readable = Find(renderer, source);
  if (!readable.surface) return std::nullopt;
  std::optional<BaseImage> pixels = readable.lockable ? Lock(renderer, readable.surface, rect) : std::nullopt;
  // Also the way out for a lockable surface whose lock has just failed.
  if (!pixels) pixels = LockCopy(renderer, readable, rect);
  // A failure halfway can leave a memory surface or a lock in the renderer, which the caller,
  // having no image, would not know to release.
  if (!pixels) UnlockPixels(renderer);
  return pixels;
}

// The lock goes first, as it may be on the memory surface that is released after it. Calling this
// with nothing locked does nothing.
void UnlockPixels(Renderer& renderer) {
  renderer.readLock.reset();
  renderer.readSurface.reset();
}

bool CopyRectToGraph(Renderer& renderer, const DeviceSurface& source, const Rect& rect, const GraphRecord& target,
                     Point to) {
  renderer.FinishDrawing();
  const Readable readable = Find(renderer, source);
  const TexturePiece& piece = target.image->pieces.front();
  if (!readable.surface || !piece.texture) return false;
  // The piece's address tells whether source and target are the same. If they are, the pixels take
  // a detour through a new render target, because one texture can't be sampled and drawn into at
  // once.
  if (source.piece != &piece) return Copy(renderer, readable, rect, ObjectOf(piece)->ForDrawing(), to);

  const Surface between = CopyToNewTarget(renderer, readable, rect);
  return between && Copy(renderer, {between.Get()}, Rect::At({}, rect.Extent()), ObjectOf(piece)->ForDrawing(), to);
}

bool IsLockingTheBackBufferFaster(Renderer& renderer) {
  // Only the last round counts; the first ones warm the driver up.
  constexpr int kRounds = 3;
  const Size screen = GetScreenSizeOrDefault();
  // Halved until it fits the shorter side: a 640x480 screen keeps 256, while 320x200 comes down to
  // 128.
  int side = 256;
  while (side > std::min(screen.width, screen.height)) side /= 2;
  const Rect rect{0, 0, side, side};

  IDirect3DSurface9* const backBuffer = renderer.backBuffer.Get();
  std::optional<std::uint64_t> locking;
  std::optional<std::uint64_t> copying;
  for (int round = 0; round < kRounds; ++round) {
    locking = TimeRead(renderer, [&] { return Lock(renderer, backBuffer, rect); });
    copying = TimeRead(renderer, [&] { return LockCopy(renderer, {backBuffer}, rect); });
  }
  // This has to come before the comparison: an empty optional is less than one with a value, so a
  // failed lock would count as the faster way.
  if (!locking || !copying) return Fail(u"バックバッファはロックできません");
  AddLogFormatU16(u"バックバッファロック転送の時間:%dnsec  一時的な描画可能バッファを使用した転送の時間:%dnsec",
                  *locking, *copying);
  AddLogTextU16(locking < copying ? u"バックバッファロックを使用します\n" : u"バックバッファロックを使用しません\n");
  return locking < copying;
}

}  // namespace varur::d3d9
