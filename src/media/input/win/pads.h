// The three kinds of pad. Each function adds those it finds to the list, as far as there is room.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/base/win/dynamic_library.h"
#include "media/input/devices.h"
#include "media/input/win/direct_input.h"

namespace varur {

using PadList = std::vector<std::unique_ptr<PadDevice>>;

// Empty when the system has none. It must outlive its pads.
DynamicLibrary LoadXInput();
void FindXInputPads(const DynamicLibrary& xinput, PadList& pads);

// If the list already has pads, they are XInput's, and XInput controllers are passed over.
bool FindDirectInputPads(IDirectInput8W& directInput, PadList& pads);

void FindJoysticks(PadList& pads);

// The product numbers of the XInput devices that Windows Management Instrumentation knows. Slow.
std::vector<std::uint32_t> ListXInputProductsThroughWmi();

}  // namespace varur
