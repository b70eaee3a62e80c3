/*
 * Times the decoding of one three-second 1280x720 clip in two ways: with the project's own
 * decoder, each frame converted to RGB, and with bare libtheora calls that stop at the YCbCr
 * planes. Both sides share the clip, which is encoded on first use, before the timed loop. Each
 * iteration opens the movie anew, so reading the headers counts towards both times.
 */
#include <theora/theoradec.h>

#include "harness/compare.h"
#include "media/io/memory_stream.h"
#include "media/movie/ogg_packets.h"
#include "media/movie/theora_decoder.h"
#include "support/harness/files.h"
#include "support/movie_files/movie_files.h"

namespace {

using namespace varur;

const std::vector<std::byte>& Movie() {
  static const std::vector<std::byte> file = [] {
    const test::ScratchFolder folder;
    return test::Ffmpeg("-f lavfi -i testsrc2=s=1280x720:r=30:d=3 -c:v libtheora -q:v 7", "movie.ogv");
  }();
  return file;
}

void DecodeToRgb(benchmark::State& state) {
  const auto& file = Movie();
  BaseImage image = AllocBaseImage({1280, 720}, kFormatXRGB32).value();
  for (auto _ : state) {
    const auto decoder = OpenTheoraDecoder(OpenMemoryStream(file));
    for (int frame = 0; frame < decoder->Info().totalFrames; ++frame) {
      decoder->PlayOnTo(frame);
      ConvertToXrgb(*decoder->Planes(), image);
    }
  }
}

void DecodeAlone(benchmark::State& state) {
  const auto& file = Movie();
  for (auto _ : state) {
    MemoryStream stream(file);
    OggPackets packets(stream);
    th_info info;
    th_comment comment;
    // Stays null until libtheora has read the setup header, the last of the three, so it tells the
    // loop below when to stop feeding headers.
    th_setup_info* setup = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    const auto takeHeader = [&](ogg_packet packet) { return th_decode_headerin(&info, &comment, &setup, &packet) > 0; };
    packets.ChooseStream(takeHeader);
    while (!setup) takeHeader(packets.Next().value());

    th_dec_ctx* const decoder = th_decode_alloc(&info, setup);
    while (const auto packet = packets.Next()) {
      th_ycbcr_buffer planes;
      th_decode_packetin(decoder, &*packet, nullptr);
      // The planes point into the decoder's own buffers, so no pixels are copied.
      th_decode_ycbcr_out(decoder, planes);
    }
    th_decode_free(decoder);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
  }
}

const bench::Comparison kTheora("movie/theora", DecodeToRgb, "libtheora", DecodeAlone, bench::Clock::kWall);

}  // namespace
