// Ogg Theora frames, decoded ahead of the one shown by a thread of their own.
#pragma once

#include <memory>

#include "media/io/stream.h"
#include "media/movie/frame_decoder.h"

namespace varur {

// Null, without a word, for a file that is missing or no Theora movie.
std::unique_ptr<FrameDecoder> OpenTheoraDecoder(std::unique_ptr<Stream> file);

}  // namespace varur
