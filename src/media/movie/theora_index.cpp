#include "media/movie/theora_index.h"

#include <algorithm>

namespace varur {
namespace {

// Of frame numbers and of packets, so that their sum fits an int. It is 100 days at 60 frames a second.
constexpr int kLimit = 1 << 29;
constexpr std::size_t kFirstCapacity = 1000;

}  // namespace

bool TheoraIndex::AddPacket(bool keyframe, std::optional<std::int64_t> frame) {
  const bool full = std::cmp_equal(count_, packets_.size());
  if (count_ == kLimit || (full && !packets_.Resize(std::max(kFirstCapacity, 2 * packets_.size())))) return false;

  if (frame && *frame >= 0 && *frame < kLimit) nextFrame_ = static_cast<int>(*frame);
  ++nextFrame_;
  packets_[count_] = {std::max(FrameCount(), nextFrame_), keyframe || count_ == 0 ? count_ : KeyframeFor(count_ - 1)};
  ++count_;
  return true;
}

int TheoraIndex::PacketOf(int frame) const {
  const auto packets = packets_.Span().first(count_);
  return static_cast<int>(std::ranges::upper_bound(packets, frame, {}, &Packet::framesSoFar) - packets.begin());
}

}  // namespace varur
