// Undoes the row filters of PNG.
#pragma once

#include <cstddef>
#include <span>

namespace varur::png {

// Both rows must be followed by this many readable bytes.
inline constexpr std::size_t kRowSlack = 8;

// `above` is the previous row, already unfiltered, or zeros. `pixelBytes` is 1 to 8. Fails for an unknown filter.
bool UnfilterRow(std::byte filter, std::span<std::byte> row, const std::byte* above, int pixelBytes);

}  // namespace varur::png
