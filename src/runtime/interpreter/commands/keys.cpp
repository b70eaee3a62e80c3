// Reading the keys, pressing them for the player, and switching them off.
#include <array>
#include <cstddef>

#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"
#include "runtime/support/key_queries.h"

namespace kest::commands {
namespace {

// Calls `visit(bit, button)` for each button of a set.
template <typename T>
void ForEachButton(ButtonSet<T>& set, const auto& visit) {
  // The pairing of bits and fields is kept here, so reading, forcing and enabling all agree on it.
  visit(kButtonUp, set.up);
  visit(kButtonDown, set.down);
  visit(kButtonLeft, set.left);
  visit(kButtonRight, set.right);
  visit(kButtonDecide, set.decide);
  visit(kButtonCancel, set.cancel);
  visit(kButtonSub, set.sub);
}

// The overload for the mouse buttons; the type of the set decides which of the two is called.
template <typename T>
void ForEachButton(MouseButtonSet<T>& set, const auto& visit) {
  visit(kButtonMouseLeft, set.left);
  visit(kButtonMouseRight, set.right);
  visit(kButtonMouseMiddle, set.middle);
}

// Buttons whose bit is not set keep their state, so several commands add up instead of replacing
// each other.
void SetButtons(auto& set, int bits, bool value) {
  ForEachButton(set, [&](int bit, bool& button) { button = (bits & bit) ? value : button; });
}

// The member pointer picks which state is asked for, such as held or pressed. Keys and mouse
// buttons end up in the same set of bits.
int ButtonsThatAre(InputState& input, bool Button::* state) {
  int bits = 0;
  const auto add = [&](int bit, const Button& button) { bits |= button.*state ? bit : 0; };
  ForEachButton(input, add);
  ForEachButton(input.mouse, add);
  return bits;
}

// Each axis holds a single repeated direction, so up and down, or left and right, are never
// reported together. Decide and cancel count only while the screen lets them repeat.
int RepeatingButtons(const InputState& input, const ScreenState& screen) {
  const KeypadDirection vertical = input.vertical.repeated;
  const KeypadDirection horizontal = input.horizontal.repeated;
  return (vertical == KeypadDirection::kUp ? kButtonUp : 0) | (vertical == KeypadDirection::kDown ? kButtonDown : 0) |
         (horizontal == KeypadDirection::kLeft ? kButtonLeft : 0) |
         (horizontal == KeypadDirection::kRight ? kButtonRight : 0) |
         (screen.decideRepeats && input.decideRepeat ? kButtonDecide : 0) |
         (screen.cancelRepeats && input.cancelRepeat ? kButtonCancel : 0);
}

// `query(asked, waits, memory)` gives the answer, or 0. A wait passes over its first frame, whose press may be the one
// that started the event or ended the last wait. The frame's phase keeps the query's memory, plus 1.
void ReadInput(CommandCall& call, const auto& query) {
  const VariableId target = call.Literal();
  const int asked = call.Number();
  const bool waits = call.Switch();
  const bool begun = call.frame.phase > 0;
  // Phase 0 means the wait has not begun, so a memory of 0 is kept as phase 1 and a memory of 37
  // as phase 38. A memory of -1 would look like a wait that has not begun.
  int memory = begun ? call.frame.phase - 1 : 0;
  // Asked even in the first frame of a wait, whose answer is dropped, because the query may change
  // the memory.
  const int answer = query(asked, waits, memory);
  // The target is left alone until there is an answer. Without a wait, an answer of 0 is stored at
  // once.
  if (waits && (!begun || answer == 0)) return call.Repeat(memory + 1);
  call.Store(target, answer);
}

// Every way to force input goes through here, so the mark for this frame cannot be forgotten.
ForcedInput& Forced(CommandCall& call) {
  ForcedInput& forced = call.game.session.input.forced;
  forced.thisFrame = true;
  return forced;
}

EnabledInput& Enabled(CommandCall& call) { return call.game.session.input.enabled; }

// Turns a keyboard code into an index from 0: the first code gives 0. A code out of range gives
// nothing.
std::optional<std::size_t> ScanCodeOf(const CommandCall& call, int code) {
  if (!call.InRange(code, kFirstKeyboardCode, kLastKeyboardCode)) return std::nullopt;
  return code - kFirstKeyboardCode;
}

}  // namespace

void ReadButtons(CommandCall& call) {
  InputState& input = call.game.session.input;
  ReadInput(call, [&](int asked, bool waits, int&) {
    // Without a wait, a button counts for as long as it is held.
    if (!waits) return asked & ButtonsThatAre(input, &Button::held);
    // A wait needs a new press or a repeat, so a button that is merely still down does not end it.
    return asked & (ButtonsThatAre(input, &Button::pressed) | RepeatingButtons(input, call.game.screen));
  });
}

void ReadKeyboard(CommandCall& call) {
  // The reference leads to the memory in ReadInput, so what the query leaves there is handed back
  // to it in the next frame of the wait.
  ReadInput(call, [&](int code, bool waits, int& lastCode) {
    return QueryKeyboardCode(call.game.session.input, {.once = waits}, lastCode, code);
  });
}

void ReadPad(CommandCall& call) {
  ReadInput(call, [&](int code, bool waits, int& lastCode) {
    return QueryPadCode(call.game.session.input, {.remember = waits}, lastCode, code);
  });
}

void ForceButtons(CommandCall& call) {
  const int bits = call.Number();
  // The same bits go to both sets, and each looks only at the bits of its own buttons.
  SetButtons(Forced(call).buttons, bits, true);
  SetButtons(Forced(call).mouseButtons, bits, true);
}

void ForceKey(CommandCall& call) {
  // A code out of range never reaches Forced, so the frame is not marked as having forced input.
  if (const auto scanCode = ScanCodeOf(call, call.Number())) Forced(call).keys.set(*scanCode);
}

void ForceMousePosition(CommandCall& call) {
  const Point at = call.Position();
  Forced(call).mouseX = at.x;
  Forced(call).mouseY = at.y;
}

// Sets the wheel and does not add to it, so the last of several commands counts.
void ForceWheel(CommandCall& call) { Forced(call).wheel = call.Number(); }

void EnableButtons(CommandCall& call) {
  const int bits = call.Number();
  SetButtons(Enabled(call).buttons, bits, call.Switch());
}

void EnableMovement(CommandCall& call) {
  const int bits = call.Number();
  // Movement has a set of its own, so the directions can be off for walking and still on as
  // buttons.
  SetButtons(Enabled(call).movement, bits, call.Switch());
}

void EnableKey(CommandCall& call) {
  const int code = call.Number();
  const bool on = call.Switch();
  KeySet& keys = Enabled(call).keys;
  // Code 0 stands for all keys, so it is handled before the range check.
  if (code == 0) {
    // Inverting an empty set switches every key on.
    keys = on ? ~KeySet() : KeySet();
  } else if (const auto scanCode = ScanCodeOf(call, code)) {
    keys.set(*scanCode, on);
  }
}

void EnableMouse(CommandCall& call) { Enabled(call).mouse = call.Switch(); }

void EnablePad(CommandCall& call) { Enabled(call).pad = call.Switch(); }

}  // namespace kest::commands
