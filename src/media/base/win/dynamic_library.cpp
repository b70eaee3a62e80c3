/*
 * Loads, searches and frees a DLL through one module handle, where null means that nothing was
 * loaded.
 */
#include "media/base/win/dynamic_library.h"

#include "media/base/win/wide.h"

namespace varur {

std::u16string ExecutableFolderPath() {
  std::u16string path(UNICODE_STRING_MAX_CHARS, u'\0');
  path.resize(GetModuleFileNameW(nullptr, AsWide(path.data()), UNICODE_STRING_MAX_CHARS));
  // Keeps the last backslash: C:\app\run.exe gives C:\app\. With no backslash, npos + 1 wraps to 0
  // and the result is empty.
  return path.substr(0, path.rfind(u'\\') + 1);
}

DynamicLibrary::DynamicLibrary(const std::u16string& name) : module_(LoadLibraryW(AsWide(name))) {}

DynamicLibrary DynamicLibrary::BesideExecutable(const std::u16string& name) {
  return DynamicLibrary(ExecutableFolderPath() + name);
}

DynamicLibrary::~DynamicLibrary() {
  if (module_) FreeLibrary(module_);
}

void* DynamicLibrary::FindAddress(const char* name) const {
  return module_ ? reinterpret_cast<void*>(GetProcAddress(module_, name)) : nullptr;
}

}  // namespace varur
