// A DLL loaded at run time, for functions that a system may lack.
//
//   const DynamicLibrary dwm(u"dwmapi.dll");
//   if (auto* enable = dwm.Find<decltype(DwmEnableComposition)>("DwmEnableComposition")) enable(flag);
#pragma once

#include <windows.h>

#include <string>
#include <type_traits>
#include <utility>

namespace varur {

// With a trailing backslash.
std::u16string ExecutableFolderPath();

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  // Empty when the library cannot be loaded.
  explicit DynamicLibrary(const std::u16string& name);
  // For an add-on that ships with the program: no other folder is searched.
  static DynamicLibrary BesideExecutable(const std::u16string& name);
  DynamicLibrary(DynamicLibrary&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
  DynamicLibrary& operator=(DynamicLibrary other) noexcept {
    std::swap(module_, other.module_);
    return *this;
  }
  ~DynamicLibrary();

  explicit operator bool() const { return module_ != nullptr; }

  // Takes a function type or a pointer to one. Null when the library or the function is missing.
  template <typename Function>
  auto* Find(const char* name) const {
    return reinterpret_cast<std::remove_pointer_t<Function>*>(FindAddress(name));
  }

  template <typename Function>
  bool Bind(Function*& target, const char* name) const {
    target = Find<Function>(name);
    return target != nullptr;
  }

 private:
  void* FindAddress(const char* name) const;

  HMODULE module_ = nullptr;
};

}  // namespace varur
