/*
 * Gives a picture its content in two steps. FindPictureSource resolves divisions, cut, capture and
 * image without touching the picture, then SetPictureContent resets what belongs to the last show
 * and hands over to SetText, SetFigure or SetImage. Images from files and captures all end in
 * TakeImage, which stores them and fits the picture's size to one part. RestorePictureContent does
 * the same from fields that the picture already holds. A PictureSource keeps a view of the show's
 * name, so the show must outlive it.
 */
#include "runtime/presentation/pictures/picture_content.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "media/graphics/graph.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

using varur::Size;

// The first count refused: 100 x 100 parts fail, 99 x 101 = 9999 pass.
constexpr int kTooManyParts = 10'000;
constexpr int kTooManyGraphs = 32'000;

// Raises counts below 1. Nothing when there would be too many parts.
std::optional<Size> CheckDivisions(int number, Size divisions) {
  if ((divisions.width < 1 || divisions.height < 1) && TestPlayMode()) {
    ShowErrorWindow(FormatMessageText("[ﾃｽﾄ時専用ｴﾗｰ] ﾋﾟｸﾁｬ %d が分割数(ｻｲｽﾞ)0以下です！ > 横%d 縦%d", number,
                                      divisions.width, divisions.height),
                    GetMessageText("ディレイを使用していた場合は↓と位置が変わることがあります"),
                    GetErrorLocationText());
  }
  // Must come before AreDivisionsAllowed, which refuses counts below 1: 0 x 5 goes on as 1 x 5, in
  // test play and outside it.
  divisions = {std::max(divisions.width, 1), std::max(divisions.height, 1)};
  if (!AreDivisionsAllowed(divisions)) {
    ShowErrorWindow(FormatMessageText("【エラー】ﾋﾟｸﾁｬ %d の分割数が10000個以上です！ > 横%d 縦%d", number,
                                      divisions.width, divisions.height),
                    GetMessageText("このピクチャは表示されません。分割数は1万個以内にしてください！"),
                    GetErrorLocationText());
    return std::nullopt;
  }
  // The product fits an int because the check above held it below 10'000. With 31'990 handles in
  // use, 2 x 5 parts are refused and 3 x 3 pass.
  if (varur::GetGraphHandleCount() + divisions.width * divisions.height >= kTooManyGraphs) {
    ShowErrorWindow(GetMessageText("総スプライト数が32000を超えました！　これ以上は正常に表示されません。"
                                   "表示中のピクチャや、ピクチャの分割数を減らしてください"),
                    GetErrorLocationText());
    return std::nullopt;
  }
  return divisions;
}

// "10-30" is 20 pixels from 10.
std::pair<int, int> ReadStartAndLength(std::string_view range) {
  // Starts at 1 so that a minus sign in front is not taken for the separator: in "-5-20" the dash
  // found is at index 2.
  const std::size_t dash = range.find('-', 1);
  const int start = TextToInt(range);
  const int end = dash == range.npos ? 0 : TextToInt(range.substr(dash + 1));
  // Subtracted as double, since two ends far apart, such as 2'000'000'000 and -2'000'000'000,
  // would overflow an int.
  return {start, ToInt(static_cast<double>(end) - start)};
}

// Takes a "<CUT/X10-30/Y0-20>" off the front of the name.
std::optional<PictureCut> TakeCutPrefix(std::string_view& name) {
  constexpr std::string_view kOpening = "<CUT/X";
  constexpr std::string_view kMiddle = "/Y";
  constexpr std::size_t kShortest = 14;
  if (!name.starts_with(kOpening) || name.size() < kShortest) return std::nullopt;
  const std::size_t middle = name.find(kMiddle);
  const std::size_t close = name.find('>');
  // A missing "/Y" gives npos, which is above every real index, so the second test catches that
  // too. The name is still whole when this returns.
  if (close == name.npos || middle > close) return std::nullopt;

  // In "<CUT/X10-30/Y0-20>a.png" the middle is at 11 and the close at 17: x 10 with width 20, y 0
  // with height 20, and "a.png" remains. Both ranges are read before remove_prefix shifts the
  // indexes.
  const auto [x, width] = ReadStartAndLength(name.substr(0, middle).substr(kOpening.size()));
  const auto [y, height] = ReadStartAndLength(name.substr(0, close).substr(middle + kMiddle.size()));
  name.remove_prefix(close + 1);
  return PictureCut{{x, y}, {width, height}};
}

// Leaves at least one pixel to show. In a part 100 long, start 90 with length 20 becomes 90 with
// 10, and start 150 with length 20 becomes 99 with 1.
void FitCut(int& start, int& length, int partLength) {
  start = std::min(ToInt(start), partLength - 1);
  length = std::min(ToInt(length), std::max(partLength - start, 1));
}

void TakeScreenshot(const PictureContext& context) {
  context.screen.Capture(CaptureSlot::kScreenshot).requested = true;
  // The cached image of an earlier capture is dropped so that the load which follows takes the new
  // one. After a failed capture it stays.
  if (context.captures.CaptureScreen(context.screen, CaptureSlot::kScreenshot)) {
    context.images.ReleasePictureImageFile(kScreenshotName, context.captures);
  }
}

// A figure's divisions are its size in pixels, so its file is cut into the fixed cells of a frame
// instead.
CellCounts CountsOf(bool isFigure, Size divisions) {
  return isFigure ? kFrameCells : CellCounts{divisions.width, divisions.height};
}

// Changes nothing when there is no image, so the picture keeps the one it had.
bool TakeImage(const PictureContext& context, Picture& picture, const PictureImageCache::Found& found, Size divisions) {
  if (!found.image) return false;

  // A fresh load that came out as one cell is recorded as 1 x 1, whatever was asked. A figure is
  // exempt, or it would lose its size.
  const bool undivided = found.justLoaded && found.image->graphic.CellCount() == 1;
  picture.divisions = undivided && !picture.isFigure ? Size{1, 1} : divisions;
  picture.image = found.image;
  picture.hasShownImage = true;
  picture.figure.kind = Figure::Kind::kNone;
  picture.movie.Take(found, context.screen.bgm.masterVolumePercent);
  // Reads both the image set above and the cut, which the caller must have set before.
  FitToImage(picture);
  return true;
}

bool LoadPictureImage(const PictureContext& context, Picture& picture, std::string_view name, Size divisions) {
  const auto found = context.images.LoadPictureImage(name, CountsOf(picture.isFigure, divisions), context.captures);
  return TakeImage(context, picture, found, divisions);
}

bool SetImage(const PictureContext& context, Picture& picture, const PictureSource& source) {
  if (!source.divisionsAllowed) return false;
  // Has to precede TakeImage, which sizes the picture by the cut.
  picture.cut = source.cut;
  if (source.screenshot) picture.screenshotKind = ScreenshotKind::kScreen;
  if (!TakeImage(context, picture, source.found, source.divisions)) return false;
  // Set only on success and without the cut prefix. A restore loads by this name and relies on
  // picture.cut for the rest.
  picture.fileName = source.name;
  return true;
}

bool SetFigure(const PictureContext& context, Picture& picture, const PictureShow& show, const PictureSource& source) {
  picture.fourCorner = false;
  if (show.name.starts_with('<')) {
    if (!picture.figure.ReadKeyword(show.name)) return false;
    // DrawOnce draws the figure only when there is no image, so one left from an earlier show must
    // go.
    picture.image.reset();
    picture.divisions = show.divisions;
  } else if (!TakeImage(context, picture, source.found, source.divisions)) {
    return false;
  }
  // The keyword is kept with its '<', by which RestorePictureContent knows that there is no file
  // to load.
  picture.fileName = show.name;
  return true;
}

void FitToText(const PictureContext& context, Picture& picture) {
  picture.text->interpolationOverride = picture.nearestSampling;
  picture.text->letterSpeed = context.screen.pictureLetterSpeed;
  picture.size = Tween(MeasureText(context, picture));
}

void SetText(const PictureContext& context, Picture& picture, const std::string& compiled) {
  picture.fileName.clear();
  picture.image.reset();
  picture.hasShownImage = false;
  picture.figure.kind = Figure::Kind::kNone;
  picture.fourCorner = false;

  // A picture that already shows a text keeps its text object and gets a new string in it.
  TextObject& text = picture.text ? *picture.text : picture.text.emplace();
  text.SetText(compiled);
  text.source = context.lastCommand;
  FitToText(context, picture);
}

}  // namespace

PictureSource FindPictureSource(const PictureContext& context, int number, const PictureShow& show) {
  PictureSource source{.name = show.name};
  if (show.kind == PictureShow::Kind::kText) return source;
  if (show.kind == PictureShow::Kind::kFigure) {
    if (show.name.starts_with('<')) return source;
    // Not checked against the limit on parts, because these are pixels.
    source.divisions = show.divisions;
  } else {
    const auto divisions = CheckDivisions(number, show.divisions);
    source.divisionsAllowed = divisions.has_value();
    if (!divisions) return source;
    source.divisions = *divisions;
    source.cut = TakeCutPrefix(source.name);
    // Tested on the name past the cut, so a capture can be cut like a file. It is taken before the
    // load below, which is to find it.
    source.screenshot = source.name.starts_with(kScreenshotName);
    if (source.screenshot) TakeScreenshot(context);
  }
  const bool isFigure = show.kind == PictureShow::Kind::kFigure;
  source.found = context.images.LoadPictureImage(source.name, CountsOf(isFigure, source.divisions), context.captures);
  return source;
}

bool SetPictureContent(const PictureContext& context, Picture& picture, const PictureShow& show,
                       const PictureSource& source) {
  // These resets come before a failure can show. After false the picture has lost its cut, filters
  // and text, though the old image and file name can remain.
  picture.isFigure = show.kind == PictureShow::Kind::kFigure;
  picture.figure.filled = true;
  picture.screenshotKind = ScreenshotKind::kOtherShow;
  picture.cut.reset();
  picture.filters.Clear();
  picture.nearestSampling = context.screen.pictureNearestDefault;

  if (show.kind == PictureShow::Kind::kText) {
    SetText(context, picture, show.name);
    return true;
  }
  // Only after the text branch, which reuses the object.
  picture.text.reset();
  return picture.isFigure ? SetFigure(context, picture, show, source) : SetImage(context, picture, source);
}

void RestorePictureContent(const PictureContext& context, Picture& picture) {
  if (picture.IsText()) {
    FitToText(context, picture);
  } else if (picture.IsImage() || !picture.fileName.starts_with('<')) {
    // TakeImage hands the movie a new state, so the one read from the save is copied first and put
    // back if its restart is still pending.
    const PictureMovie saved = picture.movie;
    if (!LoadPictureImage(context, picture, picture.fileName, picture.divisions)) return;
    if (saved.RestartPending()) picture.movie = saved;
  }
  // A keyword figure gets here without loading anything. A failed load has returned above and
  // leaves `blank` as it was.
  picture.blank = false;
}

void FitToImage(Picture& picture) {
  Size size = picture.image->partSize;
  if (auto& cut = picture.cut) {
    FitCut(cut->origin.x, cut->size.width, size.width);
    FitCut(cut->origin.y, cut->size.height, size.height);
    // Matters for a negative start: from -5 in a part of 100, FitCut allows a length of 105, and
    // this holds it to 100.
    size = {std::min(cut->size.width, size.width), std::min(cut->size.height, size.height)};
  }
  picture.size = Tween(ToDouble(size));
}

PointD MeasureText(const PictureContext& context, Picture& picture) { return ToDouble(picture.text->Measure(context)); }

// Multiplied in 64 bits, as 100'000 x 100'000 would overflow an int and might pass for a small
// count.
bool AreDivisionsAllowed(Size divisions) {
  return divisions.width > 0 && divisions.height > 0 &&
         std::int64_t{divisions.width} * divisions.height < kTooManyParts;
}

}  // namespace kest
