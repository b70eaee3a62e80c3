#include "media/movie/platform_movie.h"

#include <algorithm>

#include "media/base/async_load.h"
#include "media/movie/win/system_players.h"

namespace varur {

std::unique_ptr<MoviePlayer> OpenPlatformMovie(std::u16string_view path) {
  std::u16string native(path);
  std::ranges::replace(native, u'/', u'\\');
  // Both make COM objects, and those belong in the apartment of the thread that will use them.
  return RunOnMainThread([&] {
    std::optional<std::unique_ptr<MoviePlayer>> player = OpenMediaFoundationMovie(native);
    if (!player) return std::unique_ptr<MoviePlayer>();
    return *player ? std::move(*player) : OpenDirectShowMovie(native);
  });
}

}  // namespace varur
