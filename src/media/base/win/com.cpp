/*
 * Runs CoCreateInstance through RunOnMainThread; the lambda borrows the arguments by reference, so
 * it must finish before this returns.
 */
#include "media/base/win/com.h"

#include "media/base/async_load.h"

namespace varur {

HRESULT CoCreateInstanceOnMainThread(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId,
                                     void** object) {
  return RunOnMainThread([&] { return CoCreateInstance(classId, outer, context, interfaceId, object); });
}

}  // namespace varur
