// Takes the IME's candidates from the Text Services Framework, and keeps the system from showing them.
#pragma once

#include <windows.h>

#include <msctf.h>

#include <memory>

#include "media/base/win/com_ptr.h"
#include "media/text_entry/ime.h"

namespace varur {

class TextServices {
 public:
  // Null when the framework cannot be used. `state` must outlive the result.
  static std::unique_ptr<TextServices> Start(ImeState& state);

  TextServices(const TextServices&) = delete;
  TextServices& operator=(const TextServices&) = delete;
  ~TextServices();

 private:
  TextServices() = default;

  ComPtr<ITfThreadMgrEx> activeManager_;
  ComPtr<ITfSource> source_;
  DWORD sinkCookie_ = TF_INVALID_COOKIE;
};

}  // namespace varur
