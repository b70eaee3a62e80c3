/*
 * Keeps the refused shaders as a list of start addresses, which RefuseShaderCode edits and
 * IsShaderCodeRefused searches.
 */
#include "media/graphics/win/refused_shaders.h"

#include <algorithm>
#include <vector>

namespace varur {
namespace {

// Main thread only, as the devices that ask.
std::vector<const void*>& RefusedCodes() {
  static std::vector<const void*> codes;
  return codes;
}

}  // namespace

void RefuseShaderCode(std::span<const std::uint32_t> code, bool refused) {
  // Erasing first keeps an address from being listed twice.
  std::erase(RefusedCodes(), code.data());
  if (refused) RefusedCodes().push_back(code.data());
}

bool IsShaderCodeRefused(std::span<const std::uint32_t> code) {
  return std::ranges::find(RefusedCodes(), code.data()) != RefusedCodes().end();
}

}  // namespace varur
