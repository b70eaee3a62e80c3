#include "runtime/shell/download/download_manager.h"

#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/interpreter/command_call.h"
#include "runtime/presentation/text/compiler.h"
#include "runtime/shell/download/download_worker.h"
#include "runtime/support/files.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/text_encoding.h"
#include "runtime/world/variables.h"

namespace kest {
namespace {

// Trouble with the network is for the game to handle, so it has no message.
ErrorReport Describe(DownloadFault fault, const DownloadPlan& plan) {
  switch (fault) {
    case DownloadFault::kTransfer: break;
    case DownloadFault::kNoTemporaryFile:
      return {std::string(GetMessageText("ネット接続エラー：一時ファイルが作成できませんでした")),
              plan.files->temporary};
    case DownloadFault::kWrite:
      return {FormatMessageText("ファイル %s のダウンロードに失敗しました",
                                plan.files->temporary.substr(ExecutableFolder().size()))};
    case DownloadFault::kTarget:
      return {
          "[ダウンロード] "
          "ファイルがダウンロードできませんでした。以下のファイルが読み取り専用になっていないかご確認下さい。",
          *plan.files->target};
  }
  return {};
}

}  // namespace

bool DownloadManager::StartDownload(Game& game, DownloadRequest request) {
  if (worker_) return false;
  request_ = std::move(request);
  auto plan = PlanDownload(request_);
  if (!plan) {
    ReportDownloadFailure(plan.error());
    return true;
  }
  CreateFolderPath(request_.target, ExecutableFolder());

  const auto start = DownloadWorker::Clock::now();
  const int playSeconds = game.screen.playSeconds;
  if (!plan->local) Pace(playSeconds);

  SetWaiting(game, true);
  progress_.status = DownloadStatus::kInFlight;
  progress_.bytesPerSecond = 0;
  progress_.httpStatus = DownloadProgress::kUnknown;
  worker_ = std::make_shared<DownloadWorker>(std::move(*plan), progress_, start, history_.ClosingPauseMs(playSeconds));
  DownloadWorker::Start(worker_);
  return true;
}

void DownloadManager::PollDownload(Game& game, const WorldContext& context) {
  if (!worker_) return;
  // Asked first, so that an outcome comes with the final figures.
  const DownloadOutcome* outcome = worker_->Outcome();
  progress_ = worker_->Progress();
  if (!outcome) return worker_->SetClosingPause(history_.ClosingPauseMs(game.screen.playSeconds));

  const auto ended = std::move(worker_);
  SetWaiting(game, false);
  if (!*outcome) return ReportDownloadFailure(Describe(outcome->error(), ended->Plan()));
  progress_.status = DownloadStatus::kFinished;
  if (ended->Plan().wantsText) StoreAnswer(game, context, **outcome);
}

void DownloadManager::AbortDownload(Game& game) {
  if (!worker_ || !worker_->Cancel()) return;
  worker_.reset();
  SetWaiting(game, false);
  ReportDownloadFailure();
}

void DownloadManager::DropDownload() {
  if (!worker_) return;
  std::exchange(worker_, nullptr)->Cancel();
  ReportDownloadFailure();
}

void DownloadManager::Pace(int playSeconds) {
  history_.Add(playSeconds);
  if (const int pause = history_.OpeningPauseMs(playSeconds); pause > 0) clock_.WaitMs(pause);
}

// A text too long for a variable is refused as every command refuses one, and the variable keeps its value. The
// download itself has succeeded: its file is in place.
void DownloadManager::StoreAnswer(Game& game, const WorldContext& context, const std::optional<std::string>& answer) {
  const TextValues values = {context, request_.scope,
                             [&](int picture) { return game.pictures.GetPictureFileName(picture); },
                             CommandCall::kLongestText};
  std::string text;
  if (answer) text = CompileTextControlCodes(request_.convertAnswer ? LocaleTextToUtf8(*answer) : *answer, values);
  if (!answer || text.size() > CommandCall::kLongestText)
    return ShowErrorWindow(GetMessageText("文字列が長すぎるため格納できません"));
  SetVariableString(context, request_.resultVariable, std::move(text), request_.scope);
}

void DownloadManager::ReportDownloadFailure(const ErrorReport& report) {
  progress_.status = DownloadStatus::kFailed;
  progress_.received = progress_.announcedLength = DownloadProgress::kUnknown;
  if (!report.message.empty()) ShowErrorWindow(report.message, report.location, report.extra);
}

// The event may have gone meanwhile. Whichever has taken its place is not waiting, so clearing the flag is harmless.
void DownloadManager::SetWaiting(Game& game, bool waiting) const {
  if (!request_.waiter) return;
  if (InterpreterFrame* frame = game.world.FindFrame(*request_.waiter)) frame->waitsForDownload = waiting;
}

}  // namespace kest
