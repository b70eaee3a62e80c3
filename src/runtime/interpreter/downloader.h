// What events see of downloads. The shell carries them out.
#pragma once

#include <optional>
#include <string>

#include "runtime/world/interpreter_frame.h"
#include "runtime/world/world_context.h"

namespace kest {

struct Game;

struct DownloadRequest {
  // In place of a result variable: the answer stays in its temporary file.
  static constexpr VariableId kKeepTemporaryFile = -2;

  std::string url;                  // In UTF-8, for naming the file and for messages.
  std::string encodedUrl;           // This and the body are the bytes to send.
  std::optional<std::string> body;  // With one, the request is a POST.
  std::string target;               // A file, or a folder with its closing separator, named from the game folder.
  bool noFile = false;

  VariableId resultVariable = 0;  // None unless above 0.
  bool convertAnswer = true;      // From the game's code page.
  VariableScope scope;            // Of the event that asks.
  std::optional<FrameOwner> waiter;
};

enum class DownloadStatus { kFailed = -1, kInFlight, kFinished };

// Of the running download, or else of the last one.
struct DownloadProgress {
  static constexpr int kUnknown = -1;

  int received = 0;
  int announcedLength = 0;
  int bytesPerSecond = 0;
  int elapsedSeconds = 0;
  int remainingSeconds = 0;
  DownloadStatus status = DownloadStatus::kFailed;
  int httpStatus = kUnknown;
};

// This base class has no network: with it every download has failed at once.
class Downloader {
 public:
  virtual ~Downloader() = default;

  // False, and nothing changes, while another is in flight. Any other refusal is reported here and ends as a failure.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): an override takes the request over.
  virtual bool StartDownload(Game&, DownloadRequest) { return true; }
  // Once a frame: takes over the progress, and at the end delivers the answer and lets the waiting event go on.
  virtual void PollDownload(Game&, const WorldContext&) {}
  // Too late for one that has just ended; the next poll delivers that.
  virtual void AbortDownload(Game&) {}
  // For when the game that asked goes away. Nothing is delivered afterwards.
  virtual void DropDownload() {}

  const DownloadProgress& Progress() const { return progress_; }

 protected:
  DownloadProgress progress_;
};

}  // namespace kest
