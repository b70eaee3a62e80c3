#include "media/base/win/dynamic_library.h"

#include "media/base/win/wide.h"

namespace varur {

DynamicLibrary::DynamicLibrary(const std::u16string& name) : module_(LoadLibraryW(AsWide(name))) {}

DynamicLibrary::~DynamicLibrary() {
  if (module_) FreeLibrary(module_);
}

void* DynamicLibrary::FindAddress(const char* name) const {
  return module_ ? reinterpret_cast<void*>(GetProcAddress(module_, name)) : nullptr;
}

}  // namespace varur
