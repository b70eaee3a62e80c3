#include "runtime/shell/screenshot.h"

#include "media/font/draw_text.h"
#include "media/graphics/graph_pixels.h"
#include "media/graphics/screen.h"
#include "media/window/window.h"
#include "runtime/catalogue/messages.h"
#include "runtime/shell/function_keys.h"
#include "runtime/shell/modal_wait.h"
#include "runtime/shell/overlay.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using namespace varur;

constexpr int kPngLevel = 6;
constexpr int kNoticeFontSize = 12;
constexpr int kBandOpacity = 180;
constexpr Rgb kSavedColor{0, 90, 0};
constexpr Rgb kFailedColor{90, 0, 0};

bool SaveScreen(const std::string& path) {
  const OwnedHandle picture = overlay::Snapshot();
  return picture && SaveGraphAreaAsPng(picture.Get(), ScreenRect(), path, kPngLevel) == 0;
}

void ShowNotice(Rgb bandColor, std::string_view headline, std::string_view fileName) {
  const Size view = ViewSize();
  const int scale = DrawScale();
  const auto rowAt = [&](double share) { return static_cast<int>(view.height * share * scale); };
  overlay::Fill({0, rowAt(0.4), ScreenWidth(), rowAt(0.6)}, bandColor, kBandOpacity);

  const OwnedHandle font(CreateFontByName("", {.size = kNoticeFontSize}));
  const int lift = ChipSize() == 16 ? 10 * scale : 0;
  const auto writeCentred = [&](std::string_view text, double heightDivisor) {
    const Point at{view.width / 2 * scale - MeasureTextWidthWithFont(text, font.Get()) / 2,
                   static_cast<int>(view.height / heightDivisor) * scale - lift};
    DrawTextWithFont(at, text, {.color = MakeScreenColorCode(255, 255, 255), .font = font.Get()});
  };
  writeCentred(headline, 2.1);
  writeCentred(fileName, 1.9);
  FlipScreen();
}

}  // namespace

std::string ScreenshotFileName(const DateData& time) {
  return Format("ScreenShot_%d_%02d%02d_%02d_%02d_%02d.png", time.year, time.month, time.day, time.hour, time.minute,
                time.second);
}

void TakeScreenshot(GameRun& run) {
  SetWindowTitle(GetMessageText("スクリーンショット撮影中です、しばらくお待ち下さい"));
  const std::string fileName = ScreenshotFileName(GetLocalDateTime());
  overlay::Begin(run.game);
  if (SaveScreen(ExecutableFolder() + fileName)) {
    ShowNotice(kSavedColor, GetMessageText("スクリーンショットを撮影しました"), fileName);
  } else {
    ShowNotice(kFailedColor, GetMessageText("書き込みエラー"), fileName);
  }

  WaitModally(run, [&](const InputState& input) {
    return LeaveByFunctionKey(run) || input.decide.pressed || input.escape.pressed || input.mouse.left.pressed ||
           input.mouse.right.pressed;
  });
  run.game.system.informationMode =
      TestPlayMode() ? InformationMode::kRewriteFrameRate : InformationMode::kRewriteTitle;
}

}  // namespace kest
