// The one server that answers every request in the native build. It takes no time, and only notes the pauses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/shell/download/http.h"

namespace test {

struct WebAnswer {
  enum class Ending { kClose, kFail, kStall, kRepeat };

  std::string body;
  std::optional<int> status = 200;  // Without one the server cannot be reached.
  std::optional<std::string> contentLength = std::to_string(body.size());
  Ending ending = Ending::kClose;  // What follows the body. A stall lasts up to a cancellation or `EndWebStall`.
};

struct WebVisit {
  kest::HttpRequest request;
  std::vector<int> pausesMs;
};

// For the requests to come. Also forgets the visits so far.
void SetWebAnswer(WebAnswer answer);
void EndWebStall();
std::vector<WebVisit> WebVisits();

}  // namespace test
