// The two ways in which Windows plays a movie. Each gives null for a file that it cannot play.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "media/audio/win/media_foundation.h"
#include "media/movie/frame_decoder.h"
#include "media/movie/movie_player.h"

namespace varur {

// The path has backslashes. A file in an archive is played from a temporary copy.
// Nothing when Media Foundation did not answer in time: the file then goes to no other player, which would wait as
// well.
std::optional<std::unique_ptr<MoviePlayer>> OpenMediaFoundationMovie(const std::u16string& path);
std::unique_ptr<MoviePlayer> OpenDirectShowMovie(const std::u16string& path);

// The IYUV frames of a track whose type has been set, read as they are asked for.
std::unique_ptr<FrameDecoder> DecodeMediaFoundationVideo(SourceTrack track, const VideoInfo& info);

}  // namespace varur
