#include "runtime/shell/debug/variable_pages.h"

#include <algorithm>
#include <utility>

#include "media/graphics/screen.h"
#include "runtime/catalogue/messages.h"
#include "runtime/shell/debug/page_style.h"
#include "runtime/shell/modal_wait.h"
#include "runtime/support/text_operations.h"
#include "runtime/world/variables.h"

namespace kest {
namespace {

constexpr int kColumnWidth = 320;
constexpr int kLineHeight = 10;
constexpr int kHeadingMargin = 8;
constexpr int kShownTextBytes = 32;
constexpr int kPassesUntilRepeat = 30;

// Fills the screen column by column, and waits for the author whenever it is full.
class ColumnWriter {
 public:
  ColumnWriter(GameRun& run, int entryCount) : run_(run), entryCount_(entryCount) {}

  // All three are false when the program is to end.
  bool WriteHeading(std::string_view text) { return Write(text, page::kHeadingColor, kHeadingMargin); }

  bool WriteEntry(std::string_view text) {
    if (!Write(text, overlay::kWhite, page::kBottomMargin)) return false;
    ++written_;
    return true;
  }

  bool ShowPage() {
    DrawProgress();
    varur::FlipScreen();
    const FirstPoll first = std::exchange(shown_, true) ? FirstPoll::kAfterAPass : FirstPoll::kAtOnce;
    return WaitModally(
        run_, [&](const InputState& input) { return decide_.Fires({input.decide, input.mouse.left}); }, first);
  }

 private:
  bool Write(std::string_view text, Rgb color, int bottomMargin) {
    if (pen_.y >= ScreenHeight() - bottomMargin && !BeginColumn()) return false;
    overlay::Write(pen_, text, color);
    pen_.y += kLineHeight;
    return true;
  }

  bool BeginColumn() {
    pen_ = {pen_.x + kColumnWidth, 0};
    if (pen_.x < columns_ * kColumnWidth) return true;
    if (!ShowPage()) return false;
    page::DarkenScreen();
    pen_.x = 0;
    firstOfPage_ = written_;
    return true;
  }

  void DrawProgress() const {
    const varur::Rect track{5, ScreenHeight() - 10, ScreenWidth() - 5, ScreenHeight()};
    const auto columnOf = [&](int entry) { return track.left + page::AlongTrack(track.Width(), entry, entryCount_); };
    page::DrawScrollBar(track, {columnOf(firstOfPage_), track.top, columnOf(written_), track.bottom});
  }

  GameRun& run_;
  const int entryCount_;
  const int columns_ = std::max((ScreenWidth() + 20) / kColumnWidth, 1);  // The last may be a little short.
  Point pen_{0, kLineHeight};
  int firstOfPage_ = 0;
  int written_ = 0;
  // Held on, the key goes on counting from page to page, so once it repeats, every pass shows the next page.
  PressOrHold decide_{kPassesUntilRepeat};
  bool shown_ = false;
};

void WritePages(GameRun& run, const std::vector<VariableSection>& sections) {
  int entryCount = 0;
  for (const VariableSection& section : sections) entryCount += static_cast<int>(section.lines.size());

  ColumnWriter writer(run, entryCount);
  for (const VariableSection& section : sections) {
    if (!writer.WriteHeading(section.heading)) return;
    for (const std::string& line : section.lines)
      if (!writer.WriteEntry(line)) return;
  }
  writer.ShowPage();
}

}  // namespace

std::vector<VariableSection> ListVariables(const WorldContext& context) {
  const Databases& databases = context.data.databases;
  const auto number = [&](VariableId id) { return GetVariableNumber(context, id); };
  const auto text = [&](VariableId id) {
    return std::string(LeadingCharacters(GetVariableString(context, id), kShownTextBytes));
  };

  std::vector<VariableSection> sections;
  const auto addRows = [&](int type, const auto& describe) {
    for (int row = 0; row < databases.system.GetRowCount(type); ++row)
      sections.back().lines.push_back(describe(row, databases.GetRowName(DatabaseKind::kSystem, type, row)));
  };

  sections.push_back({GetMessageText("■通常変数-----")});
  for (int set = 0; set < VariableStore::kNumberSets; ++set) {
    addRows(system_type::kFirstVariableSet + set, [&](int row, const std::string& name) {
      return FormatMessageText("■V%d-%.2i:%5d(%s)", set, row, number(variable_id::Number(row, set)), name);
    });
  }
  sections.push_back({GetMessageText("■文字列変数---")});
  addRows(system_type::kStringVariables, [&](int row, const std::string& name) {
    return FormatMessageText("●S%.2i:%s(%s)", row, text(variable_id::String(row)), name);
  });
  sections.push_back({GetMessageText("■ｼｽﾃﾑ変数-----")});
  addRows(system_type::kSystemVariables, [&](int row, const std::string& name) {
    return FormatMessageText("★Sys%.2i:%5d(%s)", row, number(variable_id::SystemNumber(row)), name);
  });
  sections.push_back({GetMessageText("■ｼｽﾃﾑ文字列(読み取り専用)---")});
  addRows(system_type::kSystemStrings, [&](int row, const std::string& name) {
    return FormatMessageText("※SysS%.2i:%s(%s)", row, text(variable_id::SystemString(row)), name);
  });
  return sections;
}

void ShowVariablePages(GameRun& run) {
  const std::vector<VariableSection> sections = ListVariables(run.interpreter.Context());
  const InterpreterFrame& frame = run.game.world.mainFrame;
  overlay::Begin(run.game);
  overlay::UseSmallFont();
  page::DarkenScreen();
  overlay::Write(
      {0, 0}, FormatMessageText("Ev%d CommonEv%d %d行", frame.scope.mapEventId, frame.scope.commonEventId, frame.line));
  WritePages(run, sections);
  overlay::RestoreFontSize(run.game);
}

}  // namespace kest
