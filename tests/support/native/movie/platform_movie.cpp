// The native build has no system players.
#include "media/movie/platform_movie.h"

namespace varur {

std::unique_ptr<MoviePlayer> OpenPlatformMovie(std::u16string_view) { return nullptr; }

}  // namespace varur
