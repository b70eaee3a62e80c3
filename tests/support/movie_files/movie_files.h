// Has ffmpeg make and decode media files in the current folder. Under Wine that needs a desktop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Returns the output file. Throws if ffmpeg fails.
std::vector<std::byte> Ffmpeg(const std::string& arguments, const std::string& output);

// The test movie lasts two seconds. Its left half is a grey that tells the frame's number; its right half is red above
// and blue below. Its sound, unless that lasts 0 seconds, is at 500 Hz for a second and at 1000 Hz from then on.
inline constexpr int kMovieFrames = 40;
inline constexpr int kMovieFrameMs = 50;
inline constexpr char kTheora[] = "-c:v libtheora -q:v 10 -g 8 -c:a libvorbis";

std::vector<std::byte> WriteMovie(const std::string& name, const std::string& codecs = kTheora,
                                  const std::string& size = "64x48", double soundSeconds = 2);

// From a pixel of the left half.
int MovieFrameNumber(std::uint32_t color, bool limitedRange = true);

// One frame as ffmpeg sees it, in 0xRRGGBB.
std::vector<std::uint32_t> ReferenceFrame(const std::string& movie, int frame, bool limitedRange = true);

// What the two builds do differently.
void RunInCurrentFolder(const std::string& command);

}  // namespace test
