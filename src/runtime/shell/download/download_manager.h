// The main thread's side of downloads: one request at a time, from the command to the delivery of its answer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/interpreter/downloader.h"
#include "runtime/shell/download/request_history.h"
#include "runtime/shell/frame_clock.h"
#include "runtime/support/errors.h"

namespace kest {

class DownloadWorker;

// It keeps no pointer into the game, so a download goes on through a transfer or a load.
class DownloadManager final : public Downloader {
 public:
  explicit DownloadManager(FrameClock& clock) : clock_(clock) {}

  bool StartDownload(Game& game, DownloadRequest request) override;
  void PollDownload(Game& game, const WorldContext& context) override;
  void AbortDownload(Game& game) override;
  void DropDownload() override;

 private:
  void Pace(int playSeconds);
  void StoreAnswer(Game& game, const WorldContext& context, const std::optional<std::string>& answer);
  void ReportDownloadFailure(const ErrorReport& report = {});
  void SetWaiting(Game& game, bool waiting) const;

  FrameClock& clock_;
  RequestHistory history_;
  DownloadRequest request_;
  std::shared_ptr<DownloadWorker> worker_;  // Set while busy.
};

}  // namespace kest
