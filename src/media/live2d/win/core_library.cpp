/*
 * Opens Live2DCubismCore.dll through DynamicLibrary while a LoadedCore is constructed and serves
 * its entry points by name; Load gives null when the library could not be opened.
 */
#include "media/live2d/core_library.h"

#include "media/base/win/dynamic_library.h"

namespace varur {
namespace {

struct LoadedCore : Live2DCoreLibrary {
  EntryPoint Find(const char* name) const override { return library.Find<EntryPoint>(name); }

  DynamicLibrary library = DynamicLibrary::BesideExecutable(u"Live2DCubismCore.dll");
};

}  // namespace

std::unique_ptr<Live2DCoreLibrary> Live2DCoreLibrary::Load() {
  auto core = std::unique_ptr<LoadedCore>(new LoadedCore());
  return core->library ? std::move(core) : nullptr;
}

}  // namespace varur
