#include "media/movie/theora_decoder.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>

#include "media/base/log.h"
#include "media/base/thread.h"
#include "media/base/tracked.h"
#include "media/movie/theora_stream.h"

namespace varur {
namespace {

constexpr int kSlotCount = 20;

class TheoraDecoder final : public FrameDecoder {
 public:
  explicit TheoraDecoder(std::unique_ptr<TheoraStream> stream)
      : stream_(std::move(stream)),
        spare_(std::min(kSlotCount, stream_->Index().PacketCount()), TrackedAllocator<Slot>()) {}

  ~TheoraDecoder() override {
    const std::scoped_lock lock(mutex_);
    ending_ = true;
    changed_.notify_all();
  }

  bool StartThread() {
    return thread_.Start([this] { DecodeAhead(); });
  }

  VideoInfo Info() const override { return stream_->Info(); }

  // A frame that its packet shares with the current one is no move at all: the current frame stays too.
  int Seek(int frame) override {
    if (stream_->Index().PacketOf(frame) != currentPacket_) MoveTo(frame);
    return currentFrame_;
  }

  int PlayOnTo(int due) override {
    MoveTo(due);
    return due;
  }

  const YuvPlanes* Planes() override {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty(); });
    return ready_.front().filled ? &ready_.front().planes : nullptr;
  }

 private:
  struct Slot {
    int packet = 0;
    bool filled = false;
    YuvPlanes planes;
  };

  void MoveTo(int frame) {
    const std::scoped_lock lock(mutex_);
    currentFrame_ = frame;
    currentPacket_ = stream_->Index().PacketOf(frame);
    spare_.splice(spare_.end(), ready_, ready_.begin(), std::ranges::find(ready_, currentPacket_, &Slot::packet));
    changed_.notify_all();
  }

  // The last packet is followed by the first, so that a loop does not stall.
  int WantedPacket() const {
    return ready_.empty() ? currentPacket_ : (ready_.back().packet + 1) % stream_->Index().PacketCount();
  }

  void DecodeAhead() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return ending_ || !spare_.empty(); });
      if (ending_) return;
      Slot& slot = spare_.front();
      slot.packet = WantedPacket();

      lock.unlock();
      const std::optional<PlanarPicture> picture = stream_->Decode(slot.packet);
      slot.filled = picture && CopyPicture(*picture, slot.planes);
      lock.lock();

      if (slot.packet != WantedPacket()) continue;  // The movie has moved elsewhere meanwhile.
      ready_.splice(ready_.end(), spare_, spare_.begin());
      changed_.notify_all();
    }
  }

  const std::unique_ptr<TheoraStream> stream_;

  // The lock guards the lists but not the pixels: only the thread touches those of a spare slot, and only the caller
  // those of a ready one.
  std::mutex mutex_;
  std::condition_variable changed_;
  using Slots = std::list<Slot, TrackedAllocator<Slot>>;
  Slots ready_{TrackedAllocator<Slot>()};  // The current packet and those after it.
  Slots spare_;
  int currentPacket_ = 0;
  int currentFrame_ = 0;  // The caller's alone.
  bool ending_ = false;

  LibThread thread_;  // Last, so that it is waited for first.
};

}  // namespace

std::unique_ptr<FrameDecoder> OpenTheoraDecoder(std::unique_ptr<Stream> file) {
  std::unique_ptr<TheoraStream> stream = TheoraStream::Open(std::move(file));
  if (!stream) return nullptr;
  std::unique_ptr<TheoraDecoder> decoder(new TheoraDecoder(std::move(stream)));
  if (decoder->StartThread()) return decoder;
  AddLogTextU16(u"Theora ムービーデコード用スレッドの作成に失敗しました\n");
  return nullptr;
}

}  // namespace varur
