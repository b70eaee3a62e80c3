// Finds the escapes in a text as its author wrote it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "runtime/presentation/text/text_codes.h"

namespace kest {

enum class ScanFor {
  kEverything,
  kVariables,  // Only the escapes that stand for a variable or a part of a database.
};

struct ScannedEscape {
  const Escape* escape;
  std::size_t position;
};

// In order of position, those in the argument of another included. Codes that are already compiled are passed over.
std::vector<ScannedEscape> ScanTextControlCodes(std::string_view text, ScanFor wanted);

}  // namespace kest
