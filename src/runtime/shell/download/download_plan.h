// Checks a game's request, and works out what to send and where the answer goes. It changes nothing.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "runtime/interpreter/downloader.h"
#include "runtime/shell/download/http.h"
#include "runtime/support/errors.h"

namespace kest {

// Full paths, inside the game folder.
struct DownloadFiles {
  std::string temporary;
  std::optional<std::string> target;  // Without one the answer stays in the temporary file.
};

struct DownloadPlan {
  HttpRequest http;
  std::optional<DownloadFiles> files;
  bool wantsText = false;
  bool local = false;  // Requests to this machine are not paced.
};

// A refusal without a message is a silent one.
std::expected<DownloadPlan, ErrorReport> PlanDownload(const DownloadRequest& request);

}  // namespace kest
