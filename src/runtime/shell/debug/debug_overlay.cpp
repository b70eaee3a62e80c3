/*
 * Darkens the screen and lists what the game is running and has loaded: events, pictures, sounds,
 * sprites and picture numbers. DrawDebugOverlay begins the overlay and sets the small font before
 * any text, then passes a height down the left column from section to section. The sprite list and
 * the picture numbers have fixed places of their own. DescribeCallChain builds the lines for the
 * main event from its nested frames.
 */
#include "runtime/shell/debug/debug_overlay.h"

#include "media/graphics/graph.h"
#include "media/text/format.h"
#include "runtime/catalogue/messages.h"
#include "runtime/shell/overlay.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

using Lines = std::vector<std::string>;

constexpr Rgb kHeadingColor{255, 120, 120};
constexpr int kLineHeight = 12;
constexpr int kCellWidth = 60;
constexpr int kAfterHeading = 120;  // Where entries begin that share their heading's line.
constexpr int kCallsPerLine = 4;

// The functions that draw a section return the top of the line where they ended.

int DrawParallelEvents(const World& world, int top) {
  overlay::Write({0, top}, GetMessageText("[実行中並列コモン]"), kHeadingColor);
  Point pen{kAfterHeading, top};
  for (const InterpreterFrame& frame : world.parallelCommonEvents) {
    if (!frame.Running()) continue;  // It has ended in this frame.
    overlay::Write(pen, varur::Format("%d(%d),", frame.owner.id, frame.line));
    pen.x += kCellWidth;
    // On a screen 320 wide the limit is 270, so three entries fit beside the heading and five on
    // each line below it.
    if (pen.x > ScreenWidth() - 50) pen = {0, pen.y + kLineHeight};
  }
  return pen.y;
}

int DrawMainEvent(const World& world, int top) {
  overlay::Write({0, top}, GetMessageText("[実行中イベント]"), kHeadingColor);
  Point pen{kAfterHeading, top};
  for (const std::string& line : DescribeCallChain(world.mainFrame)) {
    // Remembers the line being written, so the result is the top of the last line and not of the
    // one after it. Without lines it is the top that came in.
    top = pen.y;
    overlay::Write(pen, line);
    pen = {10, pen.y + kLineHeight};
  }
  return top;
}

// Returns the top of the line after the last one, where the caller can go on; without lines that
// is where it began.
int DrawLines(Point pen, const Lines& lines) {
  for (const std::string& line : lines) {
    overlay::Write(pen, line);
    pen.y += kLineHeight;
  }
  return pen.y;
}

int DrawList(int top, MessageKey heading, const Lines& lines) {
  overlay::Write({0, top}, GetMessageText(heading), kHeadingColor);
  return DrawLines({0, top + kLineHeight}, lines);
}

void DrawPictureNumbers(const PictureList& pictures) {
  constexpr int kPerRow = 10;  // The first has one more.
  overlay::Fill({0, 300, ScreenWidth(), ScreenHeight()}, overlay::kBlack, 120);
  Point pen{0, 322};
  for (int index = 0; const Picture& picture : pictures.ByNumber()) {
    overlay::Write(pen, IntToText(picture.number) + ",");
    pen.x += kCellWidth;
    // Breaks after index 10, 20 and so on, which puts numbers 0 to 10 of the list on the first row
    // and 11 to 20 on the second.
    if (index > 0 && index % kPerRow == 0) pen = {0, pen.y + kLineHeight};
    ++index;
  }
}

Lines SoundFilesByRow(const Game& game) {
  Lines files;
  for (const SoundKind kind : {SoundKind::kMusic, SoundKind::kBackground, SoundKind::kEffect}) {
    // Relies on the system types for sounds following one another in the order of SoundKind.
    const int type = system_type::kMusic + static_cast<int>(kind);
    for (const auto& [row, sound] : game.sound.Tables().Rows(kind))
      if (sound) files.push_back(game.data.databases.system.GetFileName(type, row));
  }
  return files;
}

Lines SoundFilesByName(const Game& game) {
  Lines files;
  for (const SoundKind kind : {SoundKind::kMusic, SoundKind::kEffect})
    for (const auto& [name, sound] : game.sound.Tables().ByName(kind)) files.push_back(name);
  return files;
}

std::string DescribeCall(const InterpreterFrame& frame) {
  const auto number = [](int id) { return id >= 0 ? IntToText(id) : ""; };
  const VariableScope& scope = frame.scope;
  // A caller already stands at the line after its call.
  return FormatMessageText("<%s%s%s%s %d行>", scope.mapEventId >= 0 ? "Ev" : "", number(scope.mapEventId),
                           scope.commonEventId >= 0 ? GetMessageText(" ｺﾓﾝ") : "", number(scope.commonEventId),
                           frame.line - (frame.children.empty() ? 0 : 1));
}

}  // namespace

Lines DescribeCallChain(const InterpreterFrame& outermost) {
  Lines lines;
  if (!outermost.Running()) return lines;
  const InterpreterFrame* frame = &outermost;
  // Follows the first child of each frame down to the one that has none, which is the innermost
  // call.
  for (int depth = 0;; ++depth, frame = &frame->children.front()) {
    if (depth % kCallsPerLine == 0) lines.emplace_back();
    lines.back() += DescribeCall(*frame);
    if (frame->children.empty()) {
      // Four calls thus give two lines, the second empty, and DrawMainEvent returns a top one line
      // lower. Five calls also give two, with the fifth call on the second.
      if (depth % kCallsPerLine == kCallsPerLine - 1) lines.emplace_back();  // A full line moves the next down.
      return lines;
    }
    lines.back() += " -> ";
  }
}

void DrawDebugOverlay(const Game& game) {
  overlay::Begin(game);
  overlay::Fill(ScreenRect(), overlay::kBlack, 180);
  overlay::UseSmallFont();

  const Lines pictureFiles = game.pictureImages.FileNames();
  const Lines soundRows = SoundFilesByRow(game);
  overlay::Write(
      {0, 0}, FormatMessageText("[デバッグデータ]　　[ピクチャ %d(画像数%d)] ｽﾌﾟﾗｲﾄ数 %d / [音声数 %d]/ 現在マップ %d",
                                game.pictures.ByNumber().size(), pictureFiles.size(), varur::GetGraphHandleCount(),
                                soundRows.size(), game.world.map.Id()));

  int y = DrawParallelEvents(game.world, 22);
  y = DrawMainEvent(game.world, y + 15);
  y = DrawList(y + 22, "[読込ピクチャ]", pictureFiles);
  y = DrawList(y + kLineHeight, "[読込サウンド]", soundRows);
  // Has no heading, so these names continue the sound list straight below the files found by row.
  DrawLines({0, y}, SoundFilesByName(game));

  overlay::Write({320, 62}, GetMessageText("[読込スプライト]"), kHeadingColor);
  DrawLines({320, 76}, game.graphics.FileNames());
  // Comes last, so its dark panel also covers whatever part of the lists reaches below 300.
  DrawPictureNumbers(game.pictures);
}

}  // namespace kest
