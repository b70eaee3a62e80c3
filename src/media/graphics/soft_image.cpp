/*
 * Keeps images in memory behind handles, to be filled from the draw target and turned into graphs.
 * The handles live in one table that exists between the init and terminate calls; outside that
 * time Lookup finds nothing, so the functions that take a handle return -1.
 */
#include "media/graphics/soft_image.h"

#include <memory>
#include <utility>

#include "media/base/handle_table.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_pixels.h"
#include "media/image/image_operations.h"

namespace varur {
namespace {

struct SoftImageRecord : HandleObject {
  explicit SoftImageRecord(BaseImage pixels) : image(std::move(pixels)) {}

  BaseImage image;
};

std::unique_ptr<HandleTable<SoftImageRecord>> softImages;

SoftImageRecord* Lookup(int softImage) { return softImages ? softImages->Get(softImage) : nullptr; }

}  // namespace

int InitSoftImageHandleType() {
  // A second call is refused, as a new table would destroy the first with its images.
  if (softImages) return -1;
  softImages = std::unique_ptr<HandleTable<SoftImageRecord>>(new HandleTable<SoftImageRecord>(HandleType::kSoftImage));
  return 0;
}

// The pointer is cleared before the old table is destroyed at the end of the statement. A second
// call returns -1.
int TerminateSoftImageHandleType() { return std::exchange(softImages, nullptr) ? 0 : -1; }

int CreateXrgb8SoftImage(Size size) {
  std::optional<BaseImage> image = softImages ? AllocBaseImage(size, kFormatXRGB32) : std::nullopt;
  if (!image) return -1;
  PaintBaseImage(*image, {});
  const SoftImageRecord* const record = softImages->Create(std::move(*image));
  return record ? record->Handle() : -1;
}

int DeleteSoftImageHandle(int softImage) { return Lookup(softImage) ? softImages->Delete(softImage) : -1; }

int DeleteAllSoftImages() {
  if (!softImages) return -1;
  softImages->DeleteAll();
  return 0;
}

int CaptureScreenToSoftImage(const Rect& area, int softImage) {
  SoftImageRecord* const record = Lookup(softImage);
  return record ? ReadDrawTargetRectToBaseImage(area, record->image) : -1;
}

int ConvertSoftImageToGraph(int softImage) {
  const SoftImageRecord* const record = Lookup(softImage);
  return record ? CreateGraphFromBaseImageSimple(record->image) : -1;
}

}  // namespace varur
