// Which packet of a Theora stream shows which frame, and where decoding can begin.
#pragma once

#include <cstdint>
#include <optional>

#include "media/base/buffer.h"

namespace varur {

// It grows by the packet, so that the frame numbers which a file claims cost no memory.
class TheoraIndex {
 public:
  // A packet shows the frame after the last one's, unless its granule position names another; it then also stands for
  // the frames in between. False when memory runs out.
  [[nodiscard]] bool AddPacket(bool keyframe, std::optional<std::int64_t> frame);

  int PacketCount() const { return count_; }
  int FrameCount() const { return count_ == 0 ? 0 : packets_[count_ - 1].framesSoFar; }

  int PacketOf(int frame) const;
  // The last keyframe up to a packet, or else packet 0.
  int KeyframeFor(int packet) const { return packets_[packet].keyframe; }

 private:
  struct Packet {
    int framesSoFar;  // With its own.
    int keyframe;
  };

  TrackedBuffer<Packet> packets_;
  int count_ = 0;
  int nextFrame_ = 0;
};

}  // namespace varur
