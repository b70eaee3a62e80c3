// The one interface through which every loader reads, be the source a file, an archive member or memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "media/base/tracked.h"

namespace varur {

// Numbered like SEEK_SET, SEEK_CUR and SEEK_END, so a codec's `whence` converts by a cast.
enum class SeekOrigin { kStart, kCurrent, kEnd };

// A position in a fixed run of bytes. One thread uses a stream at a time; destroying it closes it.
class Stream : public TrackedObject {
 public:
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  virtual ~Stream() = default;

  std::uint64_t Size() const { return size_; }
  std::uint64_t Tell() const { return position_; }
  std::uint64_t Remaining() const { return size_ - position_; }

  // True from a read that found nothing left until the next seek.
  bool Eof() const { return metEnd_; }

  // Targets outside the stream land on its nearer end. Fails only for an unknown origin.
  bool Seek(std::int64_t offset, SeekOrigin origin = SeekOrigin::kStart);

  // Returns the number of bytes delivered: fewer than asked for at the end, or when the disk fails.
  std::size_t Read(std::span<std::byte> destination) { return Read(destination.data(), 1, destination.size()); }
  [[nodiscard]] bool ReadExactly(std::span<std::byte> destination) { return Read(destination) == destination.size(); }

  // The form that codec callbacks take. Returns the number of elements; see PartialElement for the last one.
  std::size_t Read(void* destination, std::size_t elementSize, std::size_t count);

  // A stream opened with `asyncRead` fills the destination after Read has returned. IsIdle polls for that;
  // FinishRead waits for it and tells whether every byte has arrived.
  virtual bool IsIdle() { return true; }
  virtual bool FinishRead() { return true; }

  virtual bool IsInArchive() const { return false; }

  // Holds `resource` until the stream is closed.
  void KeepAlive(std::shared_ptr<const void> resource) { resource_ = std::move(resource); }

 protected:
  // What a read does with bytes at the end that do not fill an element.
  enum class PartialElement {
    kLeftUnread,    // Files.
    kNotCounted,    // Archive members: delivered behind the whole elements.
    kCountedAlone,  // Memory: delivered as one element by a read that finds no whole one.
  };

  Stream(std::uint64_t size, PartialElement partialElement) : size_(size), partialElement_(partialElement) {}

 private:
  // The range is not empty and lies inside the stream. Returns the number of bytes delivered.
  virtual std::size_t ReadAt(std::uint64_t position, std::span<std::byte> destination) = 0;
  virtual void OnSeek(std::uint64_t /*position*/) {}

  std::uint64_t size_;
  std::uint64_t position_ = 0;
  PartialElement partialElement_;
  bool metEnd_ = false;
  std::shared_ptr<const void> resource_;
};

struct OpenOptions {
  bool cache = false;      // Read ahead in the background.
  bool asyncRead = false;  // Reads return before their bytes have arrived.
};

}  // namespace varur
