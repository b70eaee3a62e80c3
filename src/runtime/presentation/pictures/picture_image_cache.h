// The images of pictures. Each file is decoded once for each way of dividing it, and shared by all who show it so.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/presentation/screen/divided_graphic.h"
#include "runtime/presentation/screen/graphic_cache.h"
#include "runtime/presentation/screen/screen_captures.h"

namespace kest {

// Stand where a file name could.
inline constexpr std::string_view kScreenshotName = "<SCREENSHOT>";
inline constexpr std::string_view kMapScreenshotName = "<MAP_SCREENSHOT>";

// Reloaded in place, so whoever shares it sees the new pixels without being told.
struct PictureImage {
  std::string name;
  CellCounts requested;  // The graphic is undivided if the image is too small for these.
  std::optional<CaptureSlot> capture{};
  bool isMovie = false;  // Going by the name.
  bool loops = false;

  DividedGraphic graphic{};
  varur::Size partSize{};
  int version = 0;  // Counts the reloads.
};

class PictureImageCache {
 public:
  struct Found {
    std::shared_ptr<const PictureImage> image;  // Null after a failure.
    bool justLoaded = false;
  };

  // `name` is relative to the data folder. Failures are reported, unless the name is empty or an unknown "<...".
  Found LoadPictureImage(std::string_view name, CellCounts counts, const ScreenCaptures& captures);

  // Loads the file anew, whatever the letter case it was named in. For a capture, call it whenever that is taken again.
  void ReleasePictureImageFile(std::string_view name, const ScreenCaptures& captures);
  void ReloadAll(ReloadMode mode, const ScreenCaptures& captures);

  // Drops the files that nobody holds any more. Done only once a frame, so that an image which passes from one picture
  // to another is not decoded again.
  void Sweep();
  void Clear() { imagesByName_.clear(); }

  // One for each image, in byte order.
  std::vector<std::string> FileNames() const;

 private:
  std::map<std::string, std::vector<std::shared_ptr<PictureImage>>, std::less<>> imagesByName_;
};

// A graph of the caller's own. Empty after a failure, which is reported.
varur::OwnedHandle LoadPictureImageUncached(std::string_view fileName);

}  // namespace kest
