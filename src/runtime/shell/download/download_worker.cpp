#include "runtime/shell/download/download_worker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <thread>
#include <utility>

#include "runtime/interpreter/command_call.h"

namespace kest {
namespace {

using enum DownloadFault;

constexpr int kHttpOk = 200;
constexpr int kPauseBeforeReadingMs = 500;
constexpr std::size_t kReadChunk = 4096;
constexpr int kLongestUnannouncedAnswer = 100'000'000;
constexpr std::chrono::milliseconds kTimeToStop(200);

// Nothing unless it is a length that the game's variables can count up to.
std::optional<int> ParseLength(std::string_view text) {
  int length = 0;
  const bool parsed = std::from_chars(text.data(), text.data() + text.size(), length).ec == std::errc();
  return parsed && length >= 0 ? std::optional(length) : std::nullopt;
}

}  // namespace

void CountReceived(DownloadProgress& progress, int count, int elapsedSeconds) {
  progress.received += count;
  progress.elapsedSeconds = elapsedSeconds;
  progress.bytesPerSecond = progress.received / std::max(elapsedSeconds, 1);
  if (progress.announcedLength != DownloadProgress::kUnknown)
    progress.remainingSeconds = (progress.announcedLength - progress.received) / std::max(progress.bytesPerSecond, 1);
}

DownloadWorker::DownloadWorker(DownloadPlan plan, const DownloadProgress& progress, Clock::time_point start,
                               int closingPauseMs)
    : plan_(std::move(plan)),
      start_(start),
      closingPauseMs_(closingPauseMs),
      progress_(progress),
      published_(progress) {}

void DownloadWorker::Start(const std::shared_ptr<DownloadWorker>& worker) {
  try {
    std::thread(&DownloadWorker::RunDownloadWorker, worker).detach();
  } catch (const std::system_error&) {
    worker->End(std::unexpected(kTransfer));
  }
}

DownloadProgress DownloadWorker::Progress() const {
  const std::lock_guard lock(progressMutex_);
  return published_;
}

bool DownloadWorker::Cancel() {
  std::unique_lock lock(mutex_);
  if (ended_) return false;
  cancelled_ = true;
  file_.reset();
  http_->Cancel();
  ending_.wait_for(lock, kTimeToStop, [&] { return ended_.load(); });
  return true;
}

void DownloadWorker::RunDownloadWorker() {
  Step result = OpenFile();
  if (result) result = SendRequest();
  if (result) result = ReadAnswer();
  if (result && !plan_.local) http_->Pause(closingPauseMs_);
  End(result);
}

DownloadWorker::Step DownloadWorker::OpenFile() {
  const std::lock_guard lock(mutex_);
  if (cancelled_) return std::unexpected(kTransfer);
  if (plan_.files && !file_.emplace(plan_.files->temporary).IsOpen()) return std::unexpected(kNoTemporaryFile);
  return {};
}

DownloadWorker::Step DownloadWorker::SendRequest() {
  const auto head = http_->Send(plan_.http);
  if (!head) return std::unexpected(kTransfer);
  progress_.httpStatus = head->status;
  Publish();

  const auto length = head->contentLength ? ParseLength(*head->contentLength) : DownloadProgress::kUnknown;
  if (head->status != kHttpOk || !length) return std::unexpected(kTransfer);
  progress_.announcedLength = *length;
  progress_.received = 0;
  Publish();
  return {};
}

DownloadWorker::Step DownloadWorker::ReadAnswer() {
  const bool announced = progress_.announcedLength != DownloadProgress::kUnknown;
  const int limit = announced ? progress_.announcedLength : kLongestUnannouncedAnswer;
  http_->Pause(kPauseBeforeReadingMs);

  for (std::array<char, kReadChunk> chunk;;) {
    const auto count = http_->Read(chunk);
    if (!count || std::cmp_greater(*count, limit - progress_.received)) return std::unexpected(kTransfer);
    const auto elapsed = std::chrono::floor<std::chrono::seconds>(Clock::now() - start_);
    CountReceived(progress_, static_cast<int>(*count), static_cast<int>(elapsed.count()));
    Publish();
    if (*count == 0) break;
    if (const Step stored = Store({chunk.data(), *count}); !stored) return stored;
  }
  if (announced && progress_.received < limit) return std::unexpected(kTransfer);
  return {};
}

DownloadWorker::Step DownloadWorker::Store(std::string_view bytes) {
  if (collectsText_) {
    *text_ += bytes.substr(0, bytes.find('\0'));
    collectsText_ = !bytes.contains('\0');
    // Only the variable refuses so long a text; the rest of it need not be held.
    if (text_->size() > CommandCall::kLongestText) {
      text_.reset();
      collectsText_ = false;
    }
  }
  const std::lock_guard lock(mutex_);
  if (file_ && !file_->Append(bytes)) return std::unexpected(kWrite);
  return {};
}

DownloadWorker::Step DownloadWorker::PlaceFile() {
  if (!file_->Close()) return std::unexpected(kWrite);
  if (!file_->Settle(plan_.files->target)) return std::unexpected(kTarget);
  return {};
}

void DownloadWorker::End(Step result) {
  const std::lock_guard lock(mutex_);
  if (cancelled_) result = std::unexpected(kTransfer);
  if (result && file_) result = PlaceFile();
  file_.reset();
  outcome_ = result ? DownloadOutcome(std::move(text_)) : std::unexpected(result.error());
  ended_ = true;
  ending_.notify_all();
}

void DownloadWorker::Publish() {
  const std::lock_guard lock(progressMutex_);
  published_ = progress_;
}

}  // namespace kest
