// The main window's IMM32 input context, held for the length of a scope.
#pragma once

#include <windows.h>

#include <imm.h>

#include <optional>
#include <string>
#include <vector>

#include "media/text_entry/ime.h"
#include "media/window/win/hwnd.h"

namespace varur {

class InputContext {
 public:
  InputContext() = default;
  InputContext(const InputContext&) = delete;
  InputContext& operator=(const InputContext&) = delete;
  ~InputContext() {
    if (context_) ImmReleaseContext(MainHwnd(), context_);
  }

  // Null while the IME is disabled; every IMM function then simply fails.
  HIMC Get() const { return context_; }

  // One of the GCS_ arrays, at whatever length the IME gives it.
  template <typename Element>
  std::vector<Element> Read(DWORD what) const {
    const LONG bytes = ImmGetCompositionStringW(context_, what, nullptr, 0);
    std::vector<Element> elements(bytes > 0 ? bytes / sizeof(Element) : 0);
    if (elements.empty() ||
        ImmGetCompositionStringW(context_, what, elements.data(), elements.size() * sizeof(Element)) < 0)
      return {};
    return elements;
  }

  std::u16string ReadText(DWORD what) const {
    const auto units = Read<char16_t>(what);
    return {units.begin(), units.end()};
  }

 private:
  HIMC context_ = ImmGetContext(MainHwnd());
};

// The candidates of the IMM path. Nothing when the list cannot be read, which is logged with the size it gave.
std::optional<ImeCandidates> ReadImmCandidates();

}  // namespace varur
