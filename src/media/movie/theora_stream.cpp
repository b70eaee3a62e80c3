/*
 * Turns the Theora stream of an Ogg file into pictures that are asked for by packet number.
 * Opening reads the three headers, which give the size, the rate and the decoder, and then runs
 * through the file once to build the index. Decode takes from that index the keyframe to start at,
 * and nextPacket_ counts the video packets taken since the last rewind, so the reading position
 * and that count must move together.
 */
#include "media/movie/theora_stream.h"

#include <array>

#include "media/base/bytes.h"
#include "media/base/log.h"
#include "media/movie/movie_player.h"

namespace varur {
namespace {

struct Headers {
  static constexpr int kPackets = 3;

  Headers() {
    th_info_init(&info);
    th_comment_init(&comment);
  }
  Headers(const Headers&) = delete;
  Headers& operator=(const Headers&) = delete;
  // The decoder keeps what it needs of the setup, so all three may go once it has been allocated.
  ~Headers() {
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
  }

  // The library returns 0 for the first video packet and a negative number for an error, so only a
  // header passes.
  bool Take(ogg_packet& packet) { return th_decode_headerin(&info, &comment, &setup, &packet) > 0; }

  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
};

PlaneView ViewOf(const th_img_plane& plane) {
  return {reinterpret_cast<const std::byte*>(plane.data), plane.stride, {plane.width, plane.height}};
}

}  // namespace

std::unique_ptr<TheoraStream> TheoraStream::Open(std::unique_ptr<Stream> file) {
  std::array<std::byte, 4> signature;
  if (!file || !file->ReadExactly(signature) || AsText(signature) != "OggS") return nullptr;
  std::unique_ptr<TheoraStream> stream(new TheoraStream(std::move(file)));
  return stream->ReadHeaders() && stream->BuildIndex() ? std::move(stream) : nullptr;
}

bool TheoraStream::ReadHeaders() {
  Headers headers;
  if (!packets_.ChooseStream([&](ogg_packet& packet) { return headers.Take(packet); })) return false;
  // The first header was taken while the stream was being chosen, which leaves two.
  for (int count = 1; count < Headers::kPackets; ++count) {
    std::optional<ogg_packet> packet = packets_.Next();
    if (!packet || !headers.Take(*packet)) return false;
  }

  // The library has checked that the picture lies inside the frame.
  const th_info& info = headers.info;
  const auto rate = FrameRate::Of(info.fps_numerator, info.fps_denominator);
  const Rect picture = Rect::At({static_cast<int>(info.pic_x), static_cast<int>(info.pic_y)},
                                {static_cast<int>(info.pic_width), static_cast<int>(info.pic_height)});
  if (!rate || picture.Empty() || !IsMovieFrameSize(info.frame_width, info.frame_height)) return false;
  info_ = VideoInfo{.picture = picture, .rate = *rate, .times = FrameTimes::kDouble};
  decoder_.reset(th_decode_alloc(&info, headers.setup));
  return decoder_ != nullptr;
}

bool TheoraStream::BuildIndex() {
  // The index must number the packets as Decode counts them, with 0 for the first one after the
  // headers.
  Rewind();
  while (std::optional<ogg_packet> packet = NextVideoPacket()) {
    std::optional<std::int64_t> frame;
    // Ogg gives -1 to a packet without a position of its own, and the index then counts on from
    // the packet before.
    if (packet->granulepos >= 0) frame = th_granule_frame(decoder_.get(), packet->granulepos);
    if (!index_.AddPacket(th_packet_iskeyframe(&*packet) == 1, frame)) {
      AddLogTextU16(u"Theora タイムフレームとデータフレーム対応情報格納用メモリの確保に失敗しました\n");
      return false;
    }
  }
  Rewind();
  info_->totalFrames = index_.FrameCount();
  return info_->totalFrames > 0;
}

std::optional<PlanarPicture> TheoraStream::Decode(int packet) {
  // After packet 7 nextPacket_ is 8: asking for 7 again skips the loop and hands out the same
  // picture, while 6 goes back to the top.
  if (packet + 1 < nextPacket_) Rewind();
  // Packets before the keyframe are read but not decoded. From the top, with packet 50 and its
  // keyframe at 40, those from 0 to 39 are passed over and 40 to 50 decoded.
  for (const int keyframe = index_.KeyframeFor(packet); nextPacket_ <= packet; ++nextPacket_) {
    const std::optional<ogg_packet> next = NextVideoPacket();
    if (!next) return std::nullopt;
    // A damaged or empty packet leaves the picture as it was.
    if (nextPacket_ >= keyframe && th_decode_packetin(decoder_.get(), &*next, nullptr) == 0) hasPicture_ = true;
  }

  th_ycbcr_buffer planes;
  if (!hasPicture_ || th_decode_ycbcr_out(decoder_.get(), planes) != 0) return std::nullopt;
  return PlanarPicture{ViewOf(planes[0]), ViewOf(planes[1]), ViewOf(planes[2])};
}

std::optional<ogg_packet> TheoraStream::NextVideoPacket() {
  std::optional<ogg_packet> packet;
  // The headers come by again after a rewind and must not be counted as video packets.
  do {
    packet = packets_.Next();
  } while (packet && th_packet_isheader(&*packet));
  return packet;
}

// The decoder itself is not reset, so hasPicture_ stays as it was.
void TheoraStream::Rewind() {
  packets_.Rewind();
  nextPacket_ = 0;
}

}  // namespace varur
