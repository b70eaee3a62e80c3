// Collects what the library logs during a test.
#pragma once

#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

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

  // Whether a line of a memory dump names `file` and shows `first` as the first bytes of the block.
  bool HasDumpLine(std::string_view file, std::span<const std::byte> first) const;

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace test
