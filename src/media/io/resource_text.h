// Data that the program carries as text: its size in six characters, then its bytes, all in unpadded Base64.
#pragma once

#include <optional>
#include <string_view>

#include "media/base/buffer.h"

namespace varur {

// Characters outside the alphabet count as "A". Nothing when the text is too short for the size it states.
std::optional<Buffer> DecodeBase64Resource(std::string_view text);

}  // namespace varur
