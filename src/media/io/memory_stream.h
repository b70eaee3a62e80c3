// A stream over bytes in memory.
#pragma once

#include <algorithm>
#include <memory>

#include "media/io/stream.h"

namespace varur {

// The bytes are not copied: they must outlive the stream.
class MemoryStream final : public Stream {
 public:
  explicit MemoryStream(std::span<const std::byte> bytes)
      : Stream(bytes.size(), PartialElement::kCountedAlone), bytes_(bytes) {}

 private:
  std::size_t ReadAt(std::uint64_t position, std::span<std::byte> destination) override {
    std::ranges::copy(bytes_.subspan(static_cast<std::size_t>(position), destination.size()), destination.begin());
    return destination.size();
  }

  std::span<const std::byte> bytes_;
};

inline std::unique_ptr<Stream> OpenMemoryStream(std::span<const std::byte> bytes) {
  return std::unique_ptr<Stream>(new MemoryStream(bytes));
}

}  // namespace varur
