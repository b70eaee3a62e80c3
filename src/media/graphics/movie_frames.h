// Shows movie handles in graphs.
#pragma once

#include <memory>

#include "media/graphics/graph_movie.h"

namespace varur {

// The library's MovieOpener.
std::unique_ptr<GraphMovie> OpenGraphMovie(const std::shared_ptr<const GraphReloadSource>& source);

}  // namespace varur
