// Decodes any packet of the Theora stream in an Ogg file, on the caller's thread.
#pragma once

#include <theora/theoradec.h>

#include <memory>
#include <optional>

#include "media/base/tracked.h"
#include "media/movie/frame_decoder.h"
#include "media/movie/ogg_packets.h"
#include "media/movie/theora_index.h"

namespace varur {

class TheoraStream : public TrackedObject {
 public:
  // Reads the whole file for its index. Null when it holds no Theora frames.
  static std::unique_ptr<TheoraStream> Open(std::unique_ptr<Stream> file);
  explicit TheoraStream(std::unique_ptr<Stream> file) : file_(std::move(file)), packets_(*file_) {}

  // These two never change, so any thread may read them.
  const VideoInfo& Info() const { return *info_; }
  const TheoraIndex& Index() const { return index_; }

  // Valid until the next call. Quick for the packet after the last one; an earlier one is sought from the file's top.
  std::optional<PlanarPicture> Decode(int packet);

 private:
  bool ReadHeaders();
  bool BuildIndex();
  std::optional<ogg_packet> NextVideoPacket();
  void Rewind();

  std::unique_ptr<Stream> file_;
  OggPackets packets_;
  std::unique_ptr<th_dec_ctx, decltype(&th_decode_free)> decoder_{nullptr, th_decode_free};
  std::optional<VideoInfo> info_;
  TheoraIndex index_;
  int nextPacket_ = 0;
  bool hasPicture_ = false;  // Until then the library would hand out planes that point anywhere.
};

}  // namespace varur
