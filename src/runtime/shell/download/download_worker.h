// Carries out one download on a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/shell/download/download_plan.h"
#include "runtime/shell/download/temporary_file.h"

namespace kest {

enum class DownloadFault {
  kTransfer,  // No answer, an error status, a wrong length or an abort.
  kNoTemporaryFile,
  kWrite,
  kTarget,
};

// The answer up to its first zero byte, if the plan wants it as text. Nothing where that text is too long for a
// variable: the file is placed all the same.
using DownloadOutcome = std::expected<std::optional<std::string>, DownloadFault>;

// Takes a read of `count` bytes into the figures.
void CountReceived(DownloadProgress& progress, int count, int elapsedSeconds);

// The thread shares the ownership of this object and touches nothing else, so a call that the system will not give up
// can be left behind without holding the game.
class DownloadWorker {
 public:
  using Clock = std::chrono::steady_clock;

  // The figures in `progress` stand until the answer brings new ones.
  DownloadWorker(DownloadPlan plan, const DownloadProgress& progress, Clock::time_point start, int closingPauseMs);

  // When the system gives no thread, the download has failed.
  static void Start(const std::shared_ptr<DownloadWorker>& worker);

  const DownloadPlan& Plan() const { return plan_; }
  DownloadProgress Progress() const;
  void SetClosingPause(int milliseconds) { closingPauseMs_ = milliseconds; }

  // Null until the download has ended.
  const DownloadOutcome* Outcome() const { return ended_ ? &outcome_ : nullptr; }

  // On return the temporary file is gone and no file will be touched. False when the download had already ended.
  bool Cancel();

 private:
  using Step = std::expected<void, DownloadFault>;

  void RunDownloadWorker();
  Step OpenFile();
  Step SendRequest();
  Step ReadAnswer();
  Step Store(std::string_view bytes);
  Step PlaceFile();
  void End(Step result);
  void Publish();

  const DownloadPlan plan_;
  const Clock::time_point start_;
  const std::unique_ptr<HttpExchange> http_ = CreateHttpExchange();
  std::atomic<int> closingPauseMs_;

  // The thread's own.
  DownloadProgress progress_;
  std::optional<std::string> text_ = std::string();
  bool collectsText_ = plan_.wantsText;

  mutable std::mutex progressMutex_;  // Never held for long, since every frame takes it.
  DownloadProgress published_;

  std::mutex mutex_;  // Makes a cancellation come wholly before or after each piece of work on the files.
  std::condition_variable ending_;
  std::optional<TemporaryFile> file_;
  bool cancelled_ = false;
  std::atomic<bool> ended_ = false;  // Hands over the outcome.
  DownloadOutcome outcome_;
};

}  // namespace kest
