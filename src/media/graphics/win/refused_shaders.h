// Shader code that every device is to refuse, as a driver may refuse any program, so that tests can show what a
// back end does without one. Keyed by where the code lies, which is the same for all devices of the process.
#pragma once

#include <cstdint>
#include <span>

namespace varur {

// For tests: while set, a back end counts the shader of `code` as one that its device refuses.
void RefuseShaderCode(std::span<const std::uint32_t> code, bool refused);

bool IsShaderCodeRefused(std::span<const std::uint32_t> code);

}  // namespace varur
