// The text file beside a sound that gives its loop area: "LOOPSTART=n", then "LOOPEND=n" or "LOOPLENGTH=n".
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "media/audio/wave_format.h"

namespace varur {

std::u16string LoopTextPath(std::u16string_view soundPath);
std::optional<LoopArea> ParseLoopText(std::span<const std::byte> file);
std::optional<LoopArea> ReadLoopTextFile(std::u16string_view soundPath);

}  // namespace varur
