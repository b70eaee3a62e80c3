// The two shapes in which the back ends write to the log.
#pragma once

#include <string_view>

#include "media/base/log.h"

namespace varur {

// Writes `action`, runs the step and completes the line with its outcome.
bool LoggedStep(std::u16string_view action, auto step) {
  AddLogTextU16(action);
  const bool succeeded = static_cast<bool>(step());
  AddLogTextU16(succeeded ? u"成功\n" : u"失敗\n");
  return succeeded;
}

// For `return Fail(...)`: writes the formatted line and is always false.
bool Fail(std::u16string_view format, const auto&... arguments) {
  AddLogFormatU16(format, arguments...);
  return false;
}

}  // namespace varur
