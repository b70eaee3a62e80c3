// Recognises XInput controllers among the devices that DirectInput lists, so that none is registered twice.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace varur {

bool HasXInputProductName(std::u16string_view name);

// For the plug-and-play id of an XInput device: product * 65536 + vendor, as in its DirectInput product GUID.
std::optional<std::uint32_t> XInputProductOf(std::u16string_view deviceId);

}  // namespace varur
