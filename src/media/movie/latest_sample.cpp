/*
 * Keeps two samples, so that the streaming thread can fill one while the main thread makes a frame
 * of the other. Put copies into incoming_ under the lock, and TakeFrame swaps that with shown_ and
 * then works without the lock. RGB is lent out as it lies, while YUV is split into planes or
 * converted to an image.
 */
#include "media/movie/latest_sample.h"

#include <algorithm>
#include <utility>

namespace varur {
namespace {

// Rounds a row up to a multiple of four bytes: 5 pixels of 3 bytes make 15, which becomes 16.
int RgbPitch(const ColorFormat& format, int width) { return (width * format.bytesPerPixel + 3) & ~3; }

std::size_t SampleBytes(const SampleFormat& format) {
  if (const auto* const layout = std::get_if<YuvLayout>(&format.pixels)) return YuvFrameSize(*layout, format.size);
  return static_cast<std::size_t>(RgbPitch(std::get<ColorFormat>(format.pixels), format.size.width)) *
         format.size.height;
}

void CopyTopDown(const SampleFormat& format, std::span<const std::byte> sample, std::byte* target) {
  // Copies pieces from the end of the sample backwards. Three bottom-up rows of 16 bytes are taken
  // from offsets 32, 16 and 0; otherwise the one piece is the whole sample.
  const std::size_t step = format.bottomUp ? sample.size() / format.size.height : sample.size();
  for (std::size_t end = sample.size(); end > 0; end -= step) target = std::copy_n(&sample[end - step], step, target);
}

}  // namespace

bool LatestSample::Put(const SampleFormat& format, std::span<const std::byte> sample) {
  const std::size_t size = SampleBytes(format);
  // A longer sample is accepted, but only the first `size` bytes are copied.
  if (sample.size() < size) return false;

  const std::scoped_lock lock(mutex_);
  if (incoming_.bytes.size() != size && !incoming_.bytes.Allocate(size)) return false;
  incoming_.format = format;
  CopyTopDown(format, sample.first(size), incoming_.bytes.data());
  hasNewSample_ = true;
  return true;
}

bool LatestSample::TakeNewSample() {
  const std::scoped_lock lock(mutex_);
  // Swapping keeps the lock short and copies no pixels. The old shown_ buffer becomes the one that
  // the next Put fills.
  if (hasNewSample_) std::swap(incoming_, shown_);
  return std::exchange(hasNewSample_, false);
}

std::optional<MovieFrame> LatestSample::TakeFrame(FrameForm form, bool again) {
  // The new sample is taken first, so `again` repeats the old one only if nothing newer has come.
  if ((!TakeNewSample() && !again) || shown_.bytes.empty()) return std::nullopt;
  const auto& [pixels, size, bottomUp] = shown_.format;
  if (const auto* const rgb = std::get_if<ColorFormat>(&pixels)) {
    // The image points into shown_.bytes, so it holds only until the next swap.
    image_ = BorrowBaseImage({shown_.bytes.data(), RgbPitch(*rgb, size.width), rgb}, size);
    return MovieFrame{.image = &image_, .visible = image_.Bounds()};
  }
  const YuvLayout layout = std::get<YuvLayout>(pixels);
  const std::optional<MovieFrame> planes = form == FrameForm::kPlanes ? SplitIntoPlanes(layout) : std::nullopt;
  // Planes that were not asked for, or could not be made, give way to an image.
  return planes ? planes : ConvertToImage(layout);
}

std::optional<MovieFrame> LatestSample::SplitIntoPlanes(YuvLayout layout) {
  const Size size = shown_.format.size;
  const Size group = YuvChromaGroup(layout);
  // Otherwise the rows of pairs would come with padding.
  if (size.width % group.width != 0) return std::nullopt;
  if (!planes_.Resize(size, {size.width / group.width, size.height / group.height})) return std::nullopt;
  if (!SplitYuvPlanes(layout, shown_.bytes, size, planes_.luma.storage, planes_.chroma.storage)) return std::nullopt;
  return MovieFrame{.planes = &planes_, .visible = planes_.luma.Bounds()};
}

std::optional<MovieFrame> LatestSample::ConvertToImage(YuvLayout layout) {
  const Size size = shown_.format.size;
  // The image is kept from sample to sample while the size stays the same.
  if (image_.storage.empty() || image_.Extent() != size) {
    std::optional<BaseImage> fresh = AllocBaseImage(size, kFormatXRGB32);
    if (!fresh) return std::nullopt;
    image_ = std::move(*fresh);
    std::ranges::fill(image_.storage, std::byte{0});  // The conversion leaves out odd edges.
  }
  if (!YuvFrameToXrgb(layout, shown_.bytes, size, image_.AsTarget())) return std::nullopt;
  return MovieFrame{.image = &image_, .visible = image_.Bounds()};
}

}  // namespace varur
