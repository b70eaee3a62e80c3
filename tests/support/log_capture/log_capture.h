// Collects what the library logs during a test.
#pragma once

#include <mutex>
#include <string>

#include "media/base/log.h"
#include "media/text/convert.h"

namespace test {

class LogCapture {
 public:
  LogCapture() {
    varur::SetLogListener([this](std::u16string_view text) {
      const std::scoped_lock lock(mutex_);
      text_ += varur::Utf16ToUtf8(text);
    });
  }
  ~LogCapture() { varur::SetLogListener(nullptr); }

  // In UTF-8, without time stamps and indentation.
  std::string Text() const {
    const std::scoped_lock lock(mutex_);
    return text_;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace test
