// Creates COM objects for code that may be running on a loading thread.
#pragma once

#include <objbase.h>

namespace varur {

// CoCreateInstance, handed to the main thread when called on a loading thread.
HRESULT CoCreateInstanceOnMainThread(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId,
                                     void** object);

}  // namespace varur
