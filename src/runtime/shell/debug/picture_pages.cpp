#include "runtime/shell/debug/picture_pages.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/screen.h"
#include "runtime/catalogue/messages.h"
#include "runtime/presentation/text/code_conversions.h"
#include "runtime/shell/debug/page_style.h"
#include "runtime/shell/modal_wait.h"
#include "runtime/support/text_chunks.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

using varur::Rect;

constexpr int kLinesPerEntry = 4;  // The last holds the separator.
constexpr int kDiagramHeight = 30;
constexpr int kPassesUntilRepeat = 12;

std::string_view AnchorName(Anchor anchor) {
  constexpr MessageKey kNames[] = {"左上", "中心", "左下", "右上", "右下", "中央上", "中央下"};
  const auto index = static_cast<std::size_t>(anchor);
  return index < std::size(kNames) ? GetMessageText(kNames[index]) : "";
}

std::string_view ContentLabel(const Picture& picture) {
  if (picture.IsText()) return GetMessageText("文字列:");
  return picture.isFigure ? GetMessageText("ウィンドウ:") : GetMessageText("ファイル:");
}

std::string ContentOnOneLine(const Picture& picture) {
  if (!picture.IsText()) return picture.fileName;
  return ReplaceAll(CompiledTextToPlain(DecompileTextCodes(picture.Content())), "\n", "\\n");
}

std::string Describe(const CommandLocation& at) {
  std::string text;
  if (at.mapEvent >= 0) text += " Map" + IntToText(at.mapId) + " Ev" + IntToText(at.mapEvent);
  if (at.commonEvent >= 0) text.append(GetMessageText(" コモン")).append(IntToText(at.commonEvent));
  if (at.line >= 0) text.append(" / ").append(IntToText(at.line)).append(GetMessageText("行 "));
  return text;
}

// The screen in small, with the picture's place on it.
void DrawDiagram(const Picture& picture, int top) {
  const int left = ScreenWidth() > 800 ? 630 : 500;
  const int width = kDiagramHeight * ScreenWidth() / std::max(ScreenHeight(), 1);
  overlay::Outline({left - 1, top - 1, left + width + 1, top + kDiagramHeight + 1}, {155, 155, 155});

  constexpr int kFarOutside = 1 << 16;
  const int reduction = std::max(ScreenHeight() / kDiagramHeight / DrawScale(), 1);
  const auto reduce = [&](int value) { return std::clamp(value / reduction, -kFarOutside, kFarOutside); };
  const Rect bounds = varur::Ordered(picture.screenRect);
  const Rect place{left + reduce(bounds.left), top + reduce(bounds.top), left + reduce(bounds.right) + 1,
                   top + reduce(bounds.bottom) + 1};
  overlay::Fill(place, {205, 105, 105}, 120);
  overlay::Outline(place, {255, 105, 105});
}

void DrawScrollBar(int first, int end, int count) {
  constexpr int kWidth = 16, kMargin = 5;
  if (ScreenWidth() > 640 && ScreenWidth() < 800) return;
  const bool wide = ScreenWidth() >= 800;
  const int left = wide ? 780 : 620;
  const int length = (wide ? ScreenHeight() : 480) - 2 * kMargin;
  const auto rowOf = [&](int index) { return kMargin + page::AlongTrack(length, index, count); };
  page::DrawScrollBar({left, kMargin, left + kWidth, kMargin + length},
                      {left, rowOf(first), left + kWidth, rowOf(end)});
}

std::vector<Picture*> ListPictures(Game& game) {
  const InputState& input = game.session.input;
  const bool onlyUnderMouse = input.shift.held || input.mouse.middle.held;
  std::vector<Picture*> listed;
  for (Picture& picture : game.pictures.ByNumber())
    if (!onlyUnderMouse || game.IsUnderMouse(picture)) listed.push_back(&picture);
  return listed;
}

class PicturePages {
 public:
  explicit PicturePages(GameRun& run) : run_(run), page_(run.shell.picturePage) { page_ = std::min(page_, LastPage()); }

  void Draw() const {
    varur::DrawGraphAt({0, 0}, background_.Get(), false);
    page::DarkenScreen();
    overlay::Write({0, 0},
                   GetMessageText("■ピクチャ詳細一覧 (上下キー・ホイールでページ切り替え / キャンセル･Ctrlで抜ける）"),
                   page::kHeadingColor);

    const int first = page_ * perPage_;
    const int end = std::min(first + perPage_, Count());
    int top = 2 * lineHeight_;
    for (int index = first; index < end; ++index, top += kLinesPerEntry * lineHeight_)
      DrawEntry(*pictures_[index], top);

    overlay::Write({0, top}, FormatMessageText("■■■■  %d / %d ■■■■", page_ + 1, LastPage() + 1), page::kHeadingColor);
    DrawScrollBar(first, end, Count());
    varur::FlipScreen();
  }

  // False when the pages are to close instead.
  bool WaitForTurn() {
    bool closing = false;
    const auto turnsOrCloses = [&](const InputState& input) {
      const bool decided = decide_.Fires({input.decide, input.mouse.left});
      const bool forward = down_.Fires({input.down}) || input.mouse.wheel < 0 || decided;
      const bool back = up_.Fires({input.up}) || input.mouse.wheel > 0;
      if (forward && page_ < LastPage()) {
        ++page_;
      } else if (decided) {
        page_ = 0;
        closing = true;
      } else if (back && page_ > 0) {
        --page_;
      } else {
        closing = input.ctrl.pressed || input.cancel.held || input.mouse.right.held;
        return closing;
      }
      return true;
    };
    const FirstPoll first = std::exchange(turned_, true) ? FirstPoll::kAfterAPass : FirstPoll::kAtOnce;
    return WaitModally(run_, turnsOrCloses, first) && !closing;
  }

 private:
  int Count() const { return static_cast<int>(pictures_.size()); }
  int LastPage() const { return std::max(Count() - 1, 0) / perPage_; }

  void DrawEntry(Picture& picture, int top) const {
    int y = top;
    for (const std::string& line : DescribePicture(run_.game, picture)) {
      overlay::Write({0, y}, line);
      y += lineHeight_;
    }
    DrawDiagram(picture, top);
    varur::DrawLineShape({0, y + 4}, {std::min(ScreenWidth() - 30, 770), y + 4},
                         varur::MakeScreenColorCode(127, 127, 255));
  }

  GameRun& run_;
  int& page_;
  const varur::OwnedHandle background_ = overlay::Snapshot();
  const std::vector<Picture*> pictures_ = ListPictures(run_.game);
  const int lineHeight_ = ChipSize() == 16 && DrawScale() == 1 ? 9 : 10;
  const int perPage_ = std::max((ScreenHeight() - page::kBottomMargin) / (kLinesPerEntry * lineHeight_), 1);
  // A key held on goes on counting from page to page, so once it repeats, it turns a page at every pass.
  PressOrHold decide_{kPassesUntilRepeat}, down_{kPassesUntilRepeat}, up_{kPassesUntilRepeat};
  bool turned_ = false;
};

}  // namespace

std::array<std::string, 3> DescribePicture(Game& game, Picture& picture) {
  using enum PictureProperty;
  const PictureContext context = game.ContextForPictures();
  const auto get = [&](PictureProperty property) { return GetPictureProperty(context, picture, property, {}); };
  const auto corner = [&](int n) { return get(static_cast<PictureProperty>(std::to_underlying(kFirstCorner) + n)); };
  const int delay = picture.delayedCommands.empty() ? 0 : picture.delayedCommands.front().delay;

  return {
      picture.fourCorner
          ? FormatMessageText("■ID: %d / 左上[%d,%d] 右上[%d,%d] 左下[%d,%d] 右下[%d,%d] / %s%s", picture.number,
                              corner(0), corner(1), corner(2), corner(3), corner(4), corner(5), corner(6), corner(7),
                              GetMessageText("自由変形:"), picture.fileName)
          : FormatMessageText("■ID: %d / X:%d Y:%d [%s] サイズ=X:%d Y:%d / %s%s", picture.number, get(kX), get(kY),
                              AnchorName(picture.anchor), get(kWidth), get(kHeight), ContentLabel(picture),
                              ContentOnOneLine(picture)),
      FormatMessageText("　不透明度:%d / 角度:%d / 拡大率 横%d％ 縦%d％ /動作フレーム:残%d(ディレイ:%d)", get(kOpacity),
                        get(kAngle), get(kZoomX), get(kZoomY), picture.motion.time.Left(), delay),
      FormatMessageText("　最後に[表示]したEv 【%s】 /  最後に[移動]したEv 【%s】", Describe(picture.shownBy),
                        Describe(picture.movedBy)),
  };
}

void ShowPictureDetailPages(GameRun& run) {
  overlay::Begin(run.game);
  overlay::UseSmallFont();
  PicturePages pages(run);
  do {
    pages.Draw();
  } while (pages.WaitForTurn());
  overlay::RestoreFontSize(run.game);
}

}  // namespace kest
