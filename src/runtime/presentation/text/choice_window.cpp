/*
 * Runs a choice from its pending text to the answer that the waiting interpreter frame receives.
 * Update passes a row of gates, each of which can end the call: the message's state, the opening
 * delay, the opening itself, the reveal of the text and a request to end. Only then are keys and
 * mouse read. An answer goes through Answer to Reset, which stores it and closes the window.
 * selected_ is both the highlighted line and the result, so it must be set before Reset runs.
 */
#include "runtime/presentation/text/choice_window.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using varur::BlendMode;

constexpr CellCounts kNineParts{3, 3};
constexpr int kOpaque = 255;
constexpr int kFadeStep = 64;
constexpr int kOpenDelay = 4;
constexpr int kGlowPeriod = 140;
constexpr int kGlowStep = 3;
constexpr int kNone = -1;

// The corners keep their size, the sides stretch one way and the middle both.
void DrawNineParts(const varur::Rect& area, const DividedGraphic& image, int firstCell) {
  constexpr std::array kOrder = {0, 2, 1, 3, 5, 4, 6, 8, 7};  // It shows where a small area makes the parts overlap.
  const varur::Size cell = image.CellSize();
  // Part n lies between the nth edge and the next. In an area 10 wide with cells of 8 the edges
  // are 0, 8, 2 and 10, so the outer columns overlap.
  const std::array xs = {area.left, area.left + cell.width, area.right - cell.width, area.right};
  const std::array ys = {area.top, area.top + cell.height, area.bottom - cell.height, area.bottom};
  const int scale = DrawScale();
  for (const int part : kOrder) {
    const int column = part % kNineParts.across;
    const int row = part / kNineParts.across;
    varur::DrawGraphStretched({xs[column] * scale, ys[row] * scale, xs[column + 1] * scale, ys[row + 1] * scale},
                              image.Cell(firstCell + part), true);
  }
}

bool StrictlyInside(Point point, const varur::Rect& area) {
  return point.x > area.left && point.x < area.right && point.y > area.top && point.y < area.bottom;
}

// The setting counts from plain alpha blending.
BlendMode CursorBlendMode(const ScreenState& screen) {
  // The clamp comes before the 1 is added, so a setting of -1 gives mode 0 and the highest one
  // gives kCustom.
  return static_cast<BlendMode>(std::clamp(screen.choiceCursorBlend, -1, std::to_underlying(BlendMode::kCustom) - 1) +
                                1);
}

}  // namespace

void ChoiceWindow::LoadChoiceCursorImage(const Database& system) {
  // A game may do without a skin: no error is shown, and Draw leaves the background out.
  skin_ =
      LoadDividedGraphic(system.GetFileName(system_type::kWindowImages, std::to_underlying(WindowImage::kChoiceSkin)),
                         kNineParts, IfImageMissing::kStaySilent);
  cursor_.Load(system, WindowImage::kChoiceCursor, kNineParts);
  // Cells are whole pixels, so too many divisions leave a height of 0. The image is kept after the
  // report.
  if (cursor_.Image() && cursor_.Image()->CellSize().height == 0) {
    ShowErrorWindow(GetMessageText("システムデータベース タイプ10「ウィンドウ画像」、データ2の"),
                    GetMessageText("選択肢カーソル指定の「縦分割数」が[画像サイズ/3]を超えています！"),
                    GetMessageText("「縦分割数」を減らしてください。一部環境でゲームが強制終了する可能性があります。"));
  }
}

void ChoiceWindow::Reset(SystemState& system, World& world) {
  open_ = false;
  skinAlpha_ = 0;
  text_.SetText({});

  // The waiter is looked up afresh because its frame may no longer exist.
  InterpreterFrame* const frame = system.choiceWaiter ? world.FindFrame(*system.choiceWaiter) : nullptr;
  if (frame && system.choiceResultSlot != kNone) {
    const auto slot = static_cast<std::size_t>(system.choiceResultSlot);
    // The offset is added to special answers as well as to line numbers. A slot outside the locals
    // loses the result, but the frame still goes on.
    if (slot < frame->locals.size()) frame->locals[slot] = selected_ + kChoiceResultOffset;
    frame->waitsForWindow = false;
  }
  // Clearing the waiter makes the first answer count: a second Reset in the same frame finds
  // nobody to write to.
  system.choiceWaiter.reset();
  system.choiceResultSlot = kNone;
  system.pendingChoice.clear();
  system.choiceEndRequest = false;
  system.windowShown = false;
  system.messageCloseRequest = false;
  system.closeMessageWithChoice = system.choiceWithMessage;
}

void ChoiceWindow::Update(const WindowContext& context) {
  SystemState& system = context.system;
  // The animations run ahead of the gates below, so they keep their pace while the window waits.
  glowPhase_ = (glowPhase_ + kGlowStep) % kGlowPeriod;
  cursor_.Step();

  // A coupled choice waits until its message is all there, and any other until that message has gone.
  if (system.choiceWithMessage != system.messageAllShown) {
    system.choiceSelection = kNone;
    return;
  }
  // Until the delay has run out, no text is drawn and no input is taken.
  if (openDelay_ > 0) {
    openDelay_ -= skinAlpha_ == kOpaque ? 3 : 1;
    return;
  }
  if (!open_) {
    if (system.pendingChoice.empty()) {
      system.choiceSelection = kNone;
    } else {
      Open(context);
    }
    return;
  }

  text_.AdvanceReveal();
  // The skin takes four updates to become opaque: 64, 128, 192, and 256 cut to 255. It fades in
  // while the text is still appearing.
  if (showsSkin_) skinAlpha_ = std::min(skinAlpha_ + kFadeStep, kOpaque);
  // Until the whole text is out, neither an answer nor a request to end is taken.
  if (!text_.AllRevealed()) return;

  if (system.choiceEndRequest) {
    // Without this option the line selected at the moment becomes the answer.
    if (system.choiceOptions & kChoiceEndsOnRequest) selected_ = kChoiceInterrupted;
    return Reset(system, context.world);
  }
  TakeKeys(context);
  if (context.MouseOperates()) TakeMouse(context);
  system.choiceSelection = selected_;
}

void ChoiceWindow::Draw(const TextContext& context) {
  if (!open_) return;
  if (skin_ && skinAlpha_ > 0) {
    varur::SetBlendModeAndParam(skinAlpha_ == kOpaque ? BlendMode::kNone : BlendMode::kAlpha, skinAlpha_);
    DrawNineParts(layout_.Skin(context.screen), *skin_, 0);
  }

  const TextLine* const line = SelectableLine(selected_);
  // With a skin, the cursor waits until the fade is over.
  if (line && cursor_.Image() && (!showsSkin_ || skinAlpha_ == kOpaque)) {
    // Swings between 255 and 185: phase 0 gives 185 + 70, phase 70 gives 185 + 0, and then it
    // rises again.
    const int glow = kOpaque - kGlowPeriod / 2 + std::abs(glowPhase_ - kGlowPeriod / 2);
    varur::SetBlendModeAndParam(CursorBlendMode(context.screen), glow);
    DrawNineParts(layout_.Cursor(*line, context.screen), *cursor_.Image(), cursor_.FirstCellOfFrame());
  }

  // The blend mode set for the skin or the cursor would otherwise carry over to the text.
  varur::SetBlendModeAndParam(BlendMode::kNone, kOpaque);
  if (openDelay_ <= 0) text_.Render(context);
}

void ChoiceWindow::Open(const WindowContext& context) {
  SystemState& system = context.system;
  ScreenState& screen = context.screen;
  open_ = true;
  system.windowShown = true;
  openDelay_ = system.choiceWithMessage ? screen.messageWait : kOpenDelay;
  // Any value other than 0 and 1 leaves showsSkin_ as the last window had it.
  if (screen.choiceWindowShown == 0) {
    showsSkin_ = false;
    skinAlpha_ = 0;
  } else if (screen.choiceWindowShown == 1) {
    showsSkin_ = true;
  }
  // The start position serves one choice and is then 0 again. The outer max comes last so that a
  // count of 0 gives 0 and not -1; a start of 7 among 3 choices gives 2.
  selected_ = std::max(std::min(std::exchange(screen.choiceStartPosition, 0), system.choiceCount - 1), 0);

  text_.showAll = true;
  text_.SetText(system.pendingChoice);
  text_.Layout(context);
  // Without lines there is nothing to select, and ChoiceLayout needs at least one, so the choice
  // answers itself with the cancel result.
  if (text_.Lines().empty()) {
    selected_ = system.choiceCancelResult;
    system.choiceSelection = selected_;
    return Reset(system, context.world);
  }

  // The start line may not be selectable, in which case the next one that is takes its place. This
  // needs the lines that Layout has just made.
  SelectFrom(selected_, 1, system.choiceCount);
  layout_ = ChoiceLayout(text_.Lines(), screen, context.DataVersion());
  const Point origin = layout_.TextOrigin();
  // The layout counts in game pixels, the text in drawn ones.
  text_.origin = varur::ToFloat(Point{origin.x * DrawScale(), origin.y * DrawScale()});
}

// Of several answers in one frame the first counts, but each makes its sound.
void ChoiceWindow::TakeKeys(const WindowContext& context) {
  const InputState& input = context.input;
  const SystemState& system = context.system;
  const ScreenState& screen = context.screen;

  if (const KeypadDirection way = input.fourWay.repeated;
      way == KeypadDirection::kUp || way == KeypadDirection::kDown) {
    const int step = way == KeypadDirection::kUp ? -1 : 1;
    // The step also sets the direction of the search, so lines that cannot be selected are passed
    // over the way the player is moving.
    SelectFrom(selected_ + step, step, system.choiceCount);
    context.playEffect(screen.choiceSeSelect);
  }
  if (input.decide.pressed) Answer(context, selected_, screen.choiceSeDecide);
  if (input.cancel.pressed && system.choiceCancelResult != kNone) {
    Answer(context, system.choiceCancelResult, screen.choiceSeCancel);
  }
  if (input.left.pressed && system.choiceOptions & kChoiceEndsOnLeft) {
    Answer(context, kChoiceLeftKey, screen.choiceSeCancel);
  }
  if (input.right.pressed && system.choiceOptions & kChoiceEndsOnRight) {
    Answer(context, kChoiceRightKey, screen.choiceSeCancel);
  }
}

void ChoiceWindow::TakeMouse(const WindowContext& context) {
  const MouseState& mouse = context.input.mouse;
  const SystemState& system = context.system;

  for (int index = 0; index < system.choiceCount; ++index) {
    const TextLine* const line = SelectableLine(index);
    // Where areas overlap, the upper line wins. A pointer over no line leaves the selection alone,
    // so a left click there answers with the line already selected.
    if (line && StrictlyInside(mouse.position, layout_.Cursor(*line, context.screen))) {
      selected_ = index;
      break;
    }
  }
  if (mouse.left.pressed) Answer(context, selected_, context.screen.choiceSeDecide);
  if (mouse.right.pressed && system.choiceCancelResult != kNone) {
    Answer(context, system.choiceCancelResult, context.screen.choiceSeCancel);
  }
}

void ChoiceWindow::Answer(const WindowContext& context, int answer, int sound) {
  // Reset stores selected_, so the answer must be in place before it.
  selected_ = answer;
  Reset(context.system, context.world);
  context.playEffect(sound);
}

const TextLine* ChoiceWindow::SelectableLine(int index) const {
  const std::span<const TextLine> lines = text_.Lines();
  // Null for a line of height 0 and for an index outside the lines, which selected_ may be when it
  // holds a special answer.
  return index >= 0 && index < std::ssize(lines) && lines[index].height != 0 ? &lines[index] : nullptr;
}

// Goes round the choices once. If none can be selected, the selection stays.
void ChoiceWindow::SelectFrom(int start, int step, int count) {
  for (int i = 0; i < count; ++i) {
    // Adding count keeps the sum from going negative. Going up from the first of 3 choices, start
    // and step are -1, and the search visits 2, 1 and 0. With a count of 0 the loop does not run,
    // so nothing is divided by zero.
    const int index = (start + i * step + count) % count;
    if (SelectableLine(index)) {
      selected_ = index;
      return;
    }
  }
}

}  // namespace kest
