// The native build has no system decoders: they refuse everything.
#include "media/image/codecs/platform_decoders.h"

namespace varur {

void InitWicFactory() {}
void ReleaseWicFactory() {}

std::optional<BaseImage> WicImageLoader(std::span<const std::byte>) { return std::nullopt; }

std::optional<BaseImage> ConvertBitmapWithSystem(std::span<const std::byte>, std::span<const std::byte>) {
  return std::nullopt;
}

}  // namespace varur
