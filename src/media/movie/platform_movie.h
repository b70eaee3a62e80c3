// The movies that the system plays. A seam: win/ implements it.
#pragma once

#include <memory>
#include <string_view>

#include "media/movie/movie_player.h"

namespace varur {

// Null when none of the system's players takes the file.
std::unique_ptr<MoviePlayer> OpenPlatformMovie(std::u16string_view path);

}  // namespace varur
