/*
 * Paints a distant view or a fog that wraps round along both axes. Draw first brings the image up
 * to date with the settings in the screen state, then paints it at the offset that UpdateScroll
 * last worked out. Loading also writes to those settings: speed and divisor where the source gives
 * them, and the file's name. Speeds, drift and offset count eighths of a pixel, and the strips
 * turn them into pixels.
 */
#include "runtime/presentation/map/backdrop.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ranges>
#include <string_view>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/graph.h"
#include "runtime/catalogue/messages.h"
#include "runtime/presentation/map/projection.h"
#include "runtime/presentation/text/code_conversions.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

using varur::BlendMode;
using varur::Rect;

constexpr int kEighths = 8;
constexpr int kLargestDivisor = 999;

enum RowItem { kSpeedXItem = 1, kSpeedYItem, kDivisorItem };

// Returns the file's name.
std::string ReadRow(const Database& system, BackdropSettings& settings) {
  constexpr int kType = system_type::kDistantViews;
  std::string name = system.GetFileName(kType, settings.number);
  // Without a row, speed and divisor keep their earlier values. A table too short for a divisor
  // item leaves the divisor alone in the same way.
  if (!system.FindRow(kType, settings.number)) return name;
  settings.speed = {system.GetInt(kType, settings.number, kSpeedXItem),
                    system.GetInt(kType, settings.number, kSpeedYItem)};
  if (system.GetItemCount(kType) > kDivisorItem) {
    settings.parallaxDivisor = system.GetInt(kType, settings.number, kDivisorItem);
  }
  return name;
}

// Leaves only the file's name in the text.
void ParseFileText(BackdropSettings& settings) {
  // A copy, because fileText is cleared before the lines are read. Missing lines leave their
  // settings as they were: a name followed by 8 and -4 sets the speed and keeps the divisor. Lines
  // from the fifth on are ignored.
  const std::string text = ReplaceAll(settings.fileText, "\r", "");
  settings.fileText.clear();
  int lineNumber = 0;
  for (const auto part : std::views::split(text, '\n')) {
    const std::string_view line(part.begin(), part.end());
    switch (lineNumber++) {
      case 0: settings.fileText = DecompileTextCodes(line); break;
      case kSpeedXItem: settings.speed.x = TextToInt(line); break;
      case kSpeedYItem: settings.speed.y = TextToInt(line); break;
      case kDivisorItem:
        settings.parallaxDivisor = std::clamp(TextToInt(line), -kLargestDivisor, kLargestDivisor);
        break;
      default: return;
    }
  }
}

// Brings a position into one image length, also from below zero, where % keeps the minus sign.
// With a side of 100 the period is 800, and -8 becomes 792. The side must not be 0.
int Wrap(std::int64_t eighths, int imageSide) {
  const std::int64_t period = std::int64_t{imageSide} * kEighths;
  return static_cast<int>((eighths % period + period) % period);
}

// Along one axis the image is cut in two at the offset: its far part fills the gap before its near part.
struct Strip {
  int sourceStart;
  int sourceEnd;
  int start;
  int end;
};

// With a side of 100 and an offset of 80 the cut is 10: source 0 to 90 lands on 10 to 100, and
// source 90 to 100 on 0 to 10. A cut of 0 leaves the second strip empty.
std::array<Strip, 2> PlainStrips(int offset, int side) {
  const int cut = offset / kEighths;
  return {{{0, side - cut, cut, side}, {side - cut, side, 0, cut}}};
}

std::array<Strip, 2> ZoomedStrips(int offset, int side, std::int64_t center, const MapProjection& projection) {
  // Half a pixel or more would open a gap that no whole pixel of the image fills.
  if (offset >= kEighths / 2 && offset < kEighths) offset = kEighths;
  const int cut = offset / kEighths;
  const int scale = projection.Scale();
  const auto shift = [&](int at) {
    // How far the zoom moves a point relative to the centre, in scaled pixels. The 64-bit centre
    // makes the whole product 64 bits wide.
    return static_cast<int>((at - center) * (projection.Percent() - 100) * scale / 100);
  };
  // Both strips share this edge, so they meet without a gap. At 200 percent, scale 1, centre 50,
  // side 100 and offset 80 it is -40 + 10 = -30, between outer edges at -50 and 150.
  const int middle = shift(cut) + offset * scale / kEighths;
  return {{{0, side - cut, middle, shift(side) + side * scale}, {side - cut, side, shift(0), middle}}};
}

void DrawWrapped(const DividedGraphic& image, Point offset, const MapProjection& projection, bool transparent) {
  const auto [width, height] = image.ImageSize();
  const bool plain = projection.Percent() * projection.Scale() == 100;
  const Point center = projection.Center();
  for (const Strip& y : plain ? PlainStrips(offset.y, height) : ZoomedStrips(offset.y, height, center.y, projection)) {
    for (const Strip& x : plain ? PlainStrips(offset.x, width) : ZoomedStrips(offset.x, width, center.x, projection)) {
      const Rect source = {x.sourceStart, y.sourceStart, x.sourceEnd, y.sourceEnd};
      if (source.Empty()) continue;
      if (plain) {
        varur::DrawGraphSourceRect({x.start, y.start}, source, image.Whole(), transparent);
      } else {
        const varur::OwnedHandle piece(varur::DeriveGraphFromRect(source, image.Whole()));
        varur::DrawGraphStretched({x.start, y.start, x.end, y.end}, piece.Get(), transparent);
      }
    }
  }
}

}  // namespace

BackdropSettings& Backdrop::Settings(const MapDrawContext& context) const {
  return IsFog() ? context.screen.fog : context.screen.distantView;
}

const DividedGraphic* Backdrop::Image(const MapDrawContext& context) const {
  // The number is asked first, so choosing none hides an image that image_ still holds.
  return Settings(context).number == BackdropSettings::kNone ? nullptr : context.graphics.Find(image_);
}

void Backdrop::Load(const MapDrawContext& context) {
  BackdropSettings& settings = Settings(context);
  std::string name;
  if (settings.number == BackdropSettings::kByFileText) name = DecompileTextCodes(settings.fileText);
  if (settings.number >= 0) name = ReadRow(context.data.databases.system, settings);

  // Noted even if the image turns out to be missing, so that Draw does not load and report it
  // again in the next frame.
  loadedNumber_ = settings.number;
  drift_ = offset_ = {};
  image_ = context.graphics.LoadGraphic(name);
  settings.fileText = image_ ? name : "";
  settings.fileTextChanged = false;
  if (!image_ && !name.empty()) {
    ShowErrorWindow(IsFog() ? FormatMessageText("フォグ画像%d番に変更されましたが、画像がありません！", loadedNumber_)
                            : FormatMessageText("遠景画像%d番に変更されましたが、画像がありません！", loadedNumber_),
                    name);
  }
  // The offset was just reset, so this gives the next Draw one that fits the map's scroll.
  UpdateScroll(context);
}

void Backdrop::LoadFromText(const MapDrawContext& context) {
  BackdropSettings& settings = Settings(context);
  settings.fileTextChanged = false;
  ParseFileText(settings);
  const std::string name = settings.fileText;

  image_ = context.graphics.LoadGraphic(name);
  if (const DividedGraphic* image = context.graphics.Find(image_)) {
    ReportIfSmall(image->ImageSize(), name);
    drift_ = offset_ = {};
    settings.number = BackdropSettings::kByFileText;
  } else if (name.empty()) {
    settings.number = BackdropSettings::kNone;
  } else {
    ShowErrorWindow(IsFog() ? GetMessageText("フォグ画像が変更されましたが、以下の画像はありません！")
                            : GetMessageText("遠景画像が変更されましたが、以下の画像はありません！"),
                    name);
  }
  // Keeps Draw from loading by number right after this. When a named image is missing the old
  // number stays, but image_ has already been replaced.
  loadedNumber_ = settings.number;
}

// This is a warning, and the image stays in use. The strips span one image length, so a side
// shorter than the view leaves part of it uncovered.
void Backdrop::ReportIfSmall(varur::Size image, const std::string& name) const {
  const varur::Size view = ViewSize();
  if (image.width >= view.width && image.height >= view.height) return;
  using Format = MessageFormat<int, int, int, int>;
  const Format format =
      IsFog() ? Format("変更されたフォグ画像が、１画面以上のサイズになっていません！ > 横%d 縦%d (必須 %dx%d以上)")
              : Format("変更された遠景画像が、１画面以上のサイズになっていません！ > 横%d 縦%d (必須 %dx%d以上)");
  ShowErrorWindow(FormatMessageText(format, image.width, image.height, view.width, view.height), name,
                  GetMessageText("このままでは正常に表示されません、画像のサイズを１画面分に増やしてください"));
}

void Backdrop::UpdateScroll(const MapDrawContext& context) {
  const DividedGraphic* const image = Image(context);
  if (!image) return;
  const BackdropSettings& settings = Settings(context);
  const Game_Map& map = context.map;

  const auto update = [&](int Point::* axis, int imageSide) {
    // At a lower frame rate the distant view keeps its pace, while the fog slows down; games rely on both.
    const std::int64_t speed = settings.speed.*axis;
    // With a FrameDivisor of 2, a speed of 8 moves the distant view by 16 and the fog by 4.
    // Wrapping the sum keeps the drift from growing without end.
    drift_.*axis = Wrap(drift_.*axis + (IsFog() ? speed / FrameDivisor() : speed * FrameDivisor()), imageSide);
    const int divisor = settings.parallaxDivisor;
    // Taken from the current scroll, not summed up: a scroll of 100 and a divisor of 2 give -100.
    // A divisor of 0 switches the shift off.
    const std::int64_t parallax = divisor == 0 ? 0 : std::int64_t{map.scroll.*axis} * -2 / divisor;
    offset_.*axis = Wrap(parallax + drift_.*axis + map.pixelOffset.*axis, imageSide);
  };
  update(&Point::x, image->ImageSize().width);
  update(&Point::y, image->ImageSize().height);
}

void Backdrop::SetBlend(const ScreenState& screen) const {
  if (IsFog()) {
    static constexpr std::array kModes = {BlendMode::kAlpha, BlendMode::kAdd, BlendMode::kSubtract,
                                          BlendMode::kMultiply};
    // The clamp keeps the index inside kModes, so a kind above 3 multiplies and a negative one
    // uses alpha.
    varur::SetBlendModeAndParam(kModes[std::clamp(screen.fogBlendKind, 0, 3)],
                                std::clamp(screen.fogOpacity, 0, HighestMapOpacity()));
  } else {
    varur::SetBlendModeAndParam(HighestMapOpacity() == 255 ? BlendMode::kNone : BlendMode::kAlpha, HighestMapOpacity());
  }
}

void Backdrop::Draw(const MapDrawContext& context) {
  // A new text comes first: loading by the old number would overwrite it.
  if (Settings(context).fileTextChanged) LoadFromText(context);
  if (Settings(context).number != loadedNumber_) Load(context);

  const DividedGraphic* const image = Image(context);
  if (!image) return;
  SetBlend(context.screen);
  DrawWrapped(*image, offset_, MapProjection(context.map.zoom), IsFog());
}

}  // namespace kest
