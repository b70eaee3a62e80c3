#include "runtime/shell/status_line.h"

#include <algorithm>
#include <utility>

#include "media/graphics/graph.h"
#include "media/input/input.h"
#include "media/text/format.h"
#include "media/window/window.h"
#include "runtime/catalogue/messages.h"
#include "runtime/shell/debug/debug_overlay.h"
#include "runtime/shell/game_run.h"
#include "runtime/shell/overlay.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"

namespace kest {
namespace {

constexpr int kResizeNoticeMs = 3500;
constexpr int kNoticeEnded = -1;  // A countdown that the player cut short.
constexpr int kFramesPerDiagnosis = 5;
constexpr int kMaxStepTimeMarks = 21;

// Thousands are shown to one decimal, which is cut, not rounded.
constexpr std::int64_t Thousands(std::int64_t value) { return value / 1000; }
constexpr std::int64_t Tenths(std::int64_t value) { return value % 1000 / 100; }

// Nothing below 0 counts.
template <typename Value, std::size_t kCount>
Value Peak(const std::array<Value, kCount>& values) {
  return std::max(Value{0}, std::ranges::max(values));
}

std::string_view CursorLockLabel(const SystemState& system) { return system.mouseLock ? "ON" : "OFF"; }

std::string GameTitle(const Game& game) {
  const BasicData& basic = game.data.basic;
  const std::string_view software = PlayerSettings().softModeFlag >= 1 ? GetMessageText("【ソフトウェアモード】") : "";
  if (!game.system.mouseLockAllowed)
    return FormatMessageText("%s%s 　%s　 F4:画面変更 / F8:情報変更", basic.title, basic.titleSuffix, software);
  return FormatMessageText("%s%s 　%s　 F4:画面変更 / F8:情報変更 / F9:カーソルロック[%s]", basic.title,
                           basic.titleSuffix, software, CursorLockLabel(game.system));
}

std::string_view ByFrameSkip(const ScreenState& screen, std::string_view none, std::string_view half,
                             std::string_view more) {
  return screen.frameSkip == 0 ? none : screen.frameSkip == 1 ? half : more;
}

std::string FrameRateTitle(const Game& game) {
  const ScreenState& screen = game.screen;
  const std::string_view skip =
      ByFrameSkip(screen, GetMessageText("高スペック用/なめらか"), GetMessageText("中スペック用/ノーマル"),
                  GetMessageText("低スペック用/ガクガク"));
  const std::string_view hint = game.data.basic.permissions.f5 ? GetMessageText("(F5で変更)") : "";
  if (!game.system.mouseLockAllowed)
    return FormatMessageText("[描画FPS%d/内部FPS%d] [%s%s]　 F8:情報変更", screen.drawnFps, screen.measuredFps, skip,
                             hint);
  return FormatMessageText("[描画FPS%d/内部FPS%d] [%s%s]　 F8:情報変更 / F9:カーソルロック[%s]", screen.drawnFps,
                           screen.measuredFps, skip, hint, CursorLockLabel(game.system));
}

std::string DiagnosticTitle(const Game& game, int commands) {
  const std::int64_t drawUs = game.system.drawDurationUs;
  const Point mouse = varur::GetMouseCursorPosition();
  return FormatMessageText("FPS[描画%d=%I64d.%I64dms<%s>/内部%d]ﾏｳｽX%d Y%d/ｽﾌﾟﾗｲﾄ%d枚 [(%d.%dk)Ev処理]=%s",
                           game.screen.drawnFps, Thousands(drawUs), Tenths(drawUs),
                           ByFrameSkip(game.screen, "NoSkip", "Skipx2", "Skipx3"), game.screen.measuredFps,
                           mouse.x / DrawScale(), mouse.y / DrawScale(), varur::GetGraphHandleCount(),
                           Thousands(commands), Tenths(commands), DescribeStepTime(Peak(game.system.frameTraceUs)));
}

void DrawReplayClock(const Game& game) {
  const int seconds = game.session.replay.PlayedFrames() / 60;
  overlay::Begin(game);
  overlay::Write({530, 460}, varur::Format("%.2i:%.2i:%.2i", seconds / 3600, seconds / 60 % 60, seconds % 60),
                 {235, 235, 255});
}

std::string_view StepTimeMark(int millisecond) {
  if (millisecond < 10) return "|";
  if (millisecond <= 25) return millisecond % 3 == 0 ? GetMessageText("■") : "";
  return millisecond % 5 == 0 ? GetMessageText("★") : "";
}

}  // namespace

std::string DescribeStepTime(std::int64_t microseconds) {
  std::string text = varur::Format("%I64d.%I64dms", Thousands(microseconds), Tenths(microseconds));
  for (int millisecond = 0, marks = 0; millisecond < Thousands(microseconds) && marks < kMaxStepTimeMarks;
       ++millisecond) {
    const std::string_view mark = StepTimeMark(millisecond);
    text += mark;
    if (!mark.empty()) ++marks;
  }
  return text;
}

void StatusLine::UpdateTitleAndDebugInfo(GameRun& run) {
  Game& game = run.game;
  const std::int64_t nowMs = run.clock.NowMs();
  CountDrawnFrame(nowMs);
  game.screen.drawnFps = drawnFps_;
  if (!ShowResizeNotice(nowMs, game.system.informationMode)) {
    if (game.session.replay.Playing()) DrawReplayClock(game);
    UpdateTitle(run);
    if (TestPlayMode() && game.session.input.FunctionKey(8).held) DrawDebugOverlay(game);
  }
  std::shift_right(callTimesMs_.begin(), callTimesMs_.end(), 1);
  callTimesMs_[0] = nowMs;
}

// Also while the resize notice has the title, so that the rate never counts more than a second of frames.
void StatusLine::CountDrawnFrame(std::int64_t nowMs) {
  ++drawnFrames_;
  if (!secondStartMs_) secondStartMs_ = nowMs;
  if (nowMs - *secondStartMs_ < 1000) return;
  drawnFps_ = std::exchange(drawnFrames_, 0);
  secondStartMs_ = nowMs;
}

// For a few seconds after the window has been enlarged, tells how to get back. True while it has the title.
bool StatusLine::ShowResizeNotice(std::int64_t nowMs, InformationMode mode) {
  const double rate = varur::GetWindowExtendRate().x;
  if (std::exchange(extendRate_, rate) != rate) noticeEndMs_ = nowMs + kResizeNoticeMs;
  if (rate == 1.0 || nowMs >= noticeEndMs_) {
    // Over: the normal title comes back.
    if (std::exchange(noticeSeconds_, 0) != 0) shownMode_.reset();
    return false;
  }
  if (mode != shownMode_) {
    // The player has asked for another title.
    noticeEndMs_ = nowMs;
    noticeSeconds_ = kNoticeEnded;
    return false;
  }

  const int seconds = static_cast<int>((noticeEndMs_ - nowMs) / 1000);
  if (std::exchange(noticeSeconds_, seconds) != seconds) {
    varur::SetWindowTitle(FormatMessageText(
        "画面が停止した場合は「F4:元サイズ」か「F11：全画面化」を押してプレイを続けてください。[消去まで %d 秒]",
        seconds));
  }
  if (seconds >= 1) return true;
  // In its last second the notice gives the title back at once, and takes it again while the second lasts.
  shownMode_.reset();
  return false;
}

void StatusLine::UpdateTitle(GameRun& run) {
  using enum InformationMode;
  const Game& game = run.game;
  InformationMode& mode = run.game.system.informationMode;
  if (mode == kRewriteTitle || mode == kRewriteFrameRate) {
    mode = mode == kRewriteTitle ? kTitle : kFrameRate;
    shownMode_.reset();
  }
  const bool modeIsNew = std::exchange(shownMode_, mode) != mode;

  if (mode == kTitle) {
    if (modeIsNew) varur::SetWindowTitle(GameTitle(game));
  } else if (mode == kFrameRate && TestPlayMode()) {
    if (drawnFrames_ % kFramesPerDiagnosis == 0)
      varur::SetWindowTitle(DiagnosticTitle(game, SampleCommandPeak(run.interpreter.CommandCounter())));
  } else if (mode == kFrameRate) {
    const Rates rates{drawnFps_, game.screen.measuredFps, game.screen.frameSkip};
    if (std::exchange(shownRates_, rates) != rates || modeIsNew) varur::SetWindowTitle(FrameRateTitle(game));
  }
}

int StatusLine::SampleCommandPeak(int commands) {
  std::shift_right(commandSamples_.begin(), commandSamples_.end(), 1);
  commandSamples_[0] = commands;
  return Peak(commandSamples_);
}

}  // namespace kest
