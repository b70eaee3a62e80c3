// The calls of mask.h that work on mask handles.
#include <memory>
#include <string>

#include "media/base/async_load.h"
#include "media/base/handle_table.h"
#include "media/graphics/mask.h"
#include "media/graphics/mask_screen.h"
#include "media/image/image_loading.h"
#include "media/image/image_operations.h"
#include "media/io/path.h"
#include "media/text/convert.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

// Deriving from HandleObject lets HandleTable own the plane, so deleting the handle frees the
// mask's bytes with it.
struct MaskRecord : HandleObject {
  MaskPlane plane;
};

// Null before InitializeMaskSystem and after TerminateMaskSystem. The functions here check for
// that, so a call outside that span fails instead of crashing.
std::unique_ptr<HandleTable<MaskRecord>> masks;

const MaskRecord* LookupMask(int mask) { return masks ? masks->Get(mask) : nullptr; }

// The load step of CreateMaskFromImageFile. A file that cannot be decoded, a failed conversion or
// a lack of memory gives -1.
int LoadMask(MaskPlane& plane, std::u16string_view path) {
  const std::optional<BaseImage> loaded = LoadImageToBaseImage(path);
  if (!loaded) return -1;
  // In this layout a pixel's first byte is its blue.
  std::optional<BaseImage> image = AllocBaseImage(loaded->Extent(), kFormatRGB24);
  if (!image || !CopyWholeBaseImage(*loaded, *image) || !plane.Allocate(image->Extent())) return -1;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      // The image steps three bytes a pixel and the plane one, so x = 5 reads byte 15 of the
      // image's row.
      plane.Row(y)[x] = std::to_integer<std::uint8_t>(image->Row(y)[x * kFormatRGB24.bytesPerPixel]);
    }
  }
  return 0;
}

}  // namespace

void InitializeMaskSystem() {
  masks = std::unique_ptr<HandleTable<MaskRecord>>(new HandleTable<MaskRecord>(HandleType::kMask));
}

// The mask screen goes first, while graphics can still route drawing back to the target.
void TerminateMaskSystem() {
  ResetMaskScreen();
  masks.reset();
}

int CreateMaskFromImageFile(std::string_view path) {
  WaitWhileInactive();
  MaskRecord* const mask = masks ? masks->Create() : nullptr;
  if (!mask) return -1;
  // The path is made absolute now, since an asynchronous load may run after the current directory
  // has changed.
  return LoadHandle(mask->Handle(), IsAsyncLoadEnabled(),
                    [mask, absolute = MakeAbsolutePath(ToUtf16(path))] { return LoadMask(mask->plane, absolute); });
}

int ApplyMaskToMaskScreen(Point at, int mask, MaskCombine mode) {
  const MaskRecord* const record = LookupMask(mask);
  return record ? CombineIntoMaskScreen(at, record->plane, mode) : -1;
}

std::optional<Size> GetMaskHandleSize(int mask) {
  const MaskRecord* const record = LookupMask(mask);
  return record ? std::optional(record->plane.size) : std::nullopt;
}

int DeleteAllMaskHandles() {
  if (!masks) return -1;
  masks->DeleteAll();
  return 0;
}

}  // namespace varur
