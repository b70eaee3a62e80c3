// The owning pointer for COM interfaces.
#pragma once

#include <wrl/client.h>

namespace varur {

using Microsoft::WRL::ComPtr;

}  // namespace varur
