#include "support/log_capture/log_capture.h"

#include <cstdio>
#include <sstream>

namespace test {

bool LogCapture::HasDumpLine(std::string_view file, std::span<const std::byte> first) const {
  // A dump line ends in "data:[" and the block's first bytes, each as two hex digits, one space apart, then "]".
  std::string data = "data:[";
  for (const std::byte byte : first) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned>(byte));
    data += hex;
  }
  if (!first.empty()) data.pop_back();

  std::istringstream lines(Text());
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(data);
    if (line.find(file) == line.npos || at == line.npos) continue;
    const std::size_t after = at + data.size();
    if (first.empty() || (after < line.size() && (line[after] == ' ' || line[after] == ']'))) return true;
  }
  return false;
}

}  // namespace test
