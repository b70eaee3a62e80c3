/*
 * Makes test movies from ffmpeg's filter expressions and decodes single frames to compare with.
 * WriteMovie puts the frame's number into the brightness of the left half, and MovieFrameNumber
 * gets it back from a decoded pixel.
 */
#include "support/movie_files/movie_files.h"

#include <cmath>
#include <cstring>

#include "support/harness/files.h"

namespace test {

std::vector<std::byte> Ffmpeg(const std::string& arguments, const std::string& output) {
  RunInCurrentFolder("ffmpeg -v error -nostdin -y " + arguments + " " + output);
  return ReadBytes(output);
}

std::vector<std::byte> WriteMovie(const std::string& name, const std::string& codecs, const std::string& size,
                                  double soundSeconds) {
  // One plane of the picture in YUV. The left half has luma 30 + 5 * N, from 30 to 225 over the 40
  // frames, and neutral chroma of 128.
  const auto plane = [](const std::string& grey, const std::string& red, const std::string& blue) {
    return "'if(lt(X,W/2)," + grey + ",if(lt(Y,H/2)," + red + "," + blue + "))'";
  };
  const std::string picture = "-f lavfi -i \"nullsrc=r=20:d=2:s=" + size + ",geq=" + plane("30+5*N", "81", "41") + ":" +
                              plane("128", "90", "240") + ":" + plane("128", "240", "110") + "\" ";
  // The factor is 1 before t = 1 and 2 from then on, which doubles the pitch.
  const std::string sound =
      "-f lavfi -i 'aevalsrc=0.3*sin(1000*PI*t*(1+gte(t\\,1))):s=48000:d=" + std::to_string(soundSeconds) + "' ";
  return Ffmpeg(picture + (soundSeconds > 0 ? sound : "") + codecs, name);
}

int MovieFrameNumber(std::uint32_t color, bool limitedRange) {
  const double green = color >> 8 & 0xFF;
  // Limited range shows luma 80 as (80 - 16) * 1.164, about 74. Undoing that gives 79.6, and (79.6
  // - 30) / 5 rounds to frame 10.
  return static_cast<int>(std::lround(((limitedRange ? green / 1.164 + 16 : green) - 30) / 5));
}

std::vector<std::uint32_t> ReferenceFrame(const std::string& movie, int frame, bool limitedRange) {
  const std::vector<std::byte> bytes =
      Ffmpeg("-i " + movie + " -vf 'select=eq(n\\," + std::to_string(frame) +
                 "),scale=flags=neighbor+accurate_rnd+full_chroma_int:in_range=" + (limitedRange ? "tv" : "pc") +
                 "' -frames:v 1 -pix_fmt bgr0 -f rawvideo",
             "frame.raw");
  std::vector<std::uint32_t> pixels(bytes.size() / 4);
  std::memcpy(pixels.data(), bytes.data(), bytes.size());
  // The bytes are blue, green, red and padding, which a little-endian word reads as 0xRRGGBB once
  // the padding is masked off.
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

}  // namespace test
