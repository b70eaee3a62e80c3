/*
 * Carries out one poll in a fixed order: the pad and the keys are taken in, then the buttons
 * follow either the player or the recorded mask, and last the repeats and direction forms are
 * derived from the buttons. The steps share the input state, in which a Button holds the previous
 * poll's values until its Update. A second Update in the same poll would therefore wipe out the
 * press or release. Forced input is read along the way and cleared at the end.
 */
#include "runtime/support/input_update.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "runtime/support/directions.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

namespace key = varur::key;

// In the order of a `ButtonMask`'s bits.
constexpr Button InputState::* kRecordedButtons[] = {&InputState::up,    &InputState::down,   &InputState::left,
                                                     &InputState::right, &InputState::decide, &InputState::cancel,
                                                     &InputState::sub,   &InputState::trigger};

// Entry i belongs to functionKeys[i], so FunctionKey(1) reads kF1.
constexpr int kFunctionKeys[] = {key::kF1, key::kF2, key::kF3, key::kF4,  key::kF5,  key::kF6,
                                 key::kF7, key::kF8, key::kF9, key::kF10, key::kF11, key::kF12};

bool AnyDown(const KeySet& keys, std::initializer_list<int> scanCodes) {
  return std::ranges::any_of(scanCodes, [&](int scanCode) { return keys[scanCode]; });
}

// The steps of one poll.
class Poll {
 public:
  Poll(InputState& input, const DeviceReading& devices, const InputSettings& settings)
      : input_(input), devices_(devices), settings_(settings) {}

  void TakeDevices() {
    TakePad();
    // Must come before keys is replaced. The saved set includes last poll's forced keys, so a key
    // that goes from forced to really held is not new.
    input_.previousKeys = input_.keys;
    input_.rawKeys = devices_.keys;
    input_.keys = (devices_.windowActive ? devices_.keys & input_.enabled.keys : KeySet()) | input_.forced.keys;
    input_.forcedEnter = input_.forced.keys[key::kReturn];
  }

  // Needs TakeDevices first, since these steps read the keys and pad bits that it stores.
  void FollowPlayer() {
    UpdateDirectionButtons();
    UpdateMouseButtons();
    UpdateWheel();
    UpdateMousePosition();
    UpdateModifiers();
    UpdateActionButtons();
  }

  // Bit 0 is the first entry of kRecordedButtons. A mask of 0x11 has bits 0 and 4 set, so it holds
  // up and decide. The mask says only what is held; Update works out presses, releases and frame
  // counts from one mask to the next.
  void FollowRecording(ButtonMask mask) {
    for (const auto button : kRecordedButtons) {
      (input_.*button).Update(mask & 1);
      mask >>= 1;
    }
    // Read from the keys and the pad alone: the forced and enabled buttons, which
    // UpdateActionButtons consults, play no part here.
    input_.deviceDecide.Update(DecideIsDown());
    input_.deviceCancel.Update(CancelIsDown() || input_.keys[key::kKanji]);
    input_.deviceSub.Update(SubIsDown());

    // Nothing else is recorded. The click, the turn of the wheel or the move of the pointer that started the playback
    // must not go on through it.
    input_.ctrl = input_.shift = input_.escape = {};
    // Only pressed is cleared. The held flags keep their value from before the playback, so a
    // mouse button still down at the first poll after it is not a new press.
    for (Button* button :
         {&input_.mouse.left, &input_.mouse.right, &input_.mouse.middle, &input_.enter, &input_.screenshotKey}) {
      button->pressed = false;
    }
    input_.mouse.wheel = 0;
    input_.mouse.delta = {};
  }

  // Shared by both kinds of poll, so the function keys keep working during a playback. It must
  // follow the button updates, because the repeats depend on the new heldFrames.
  void Finish() {
    const KeyRepeat repeat(settings_);
    input_.decideRepeat = repeat.FiresAt(input_.decide.heldFrames);
    input_.cancelRepeat = repeat.FiresAt(input_.cancel.heldFrames);
    UpdateDirectionForms(input_, repeat);
    for (std::size_t i = 0; i < input_.functionKeys.size(); ++i) {
      UpdateWhileActive(input_.functionKeys[i], {kFunctionKeys[i]});
    }
    input_.forced = {};
  }

 private:
  void TakePad() {
    input_.pad = devices_.pad.value_or(PadState());
    if (devices_.pad) {
      // Only a real reading may lift the block. The default PadState is centred too, but a pad
      // that was not read says nothing about its hat.
      if (input_.pad.hat == varur::kHatCentred) input_.hatUsable = true;
      UpdateHatDirection(input_);
    } else {
      input_.hatDirection = input_.lastStraightHat = varur::kHatCentred;
    }
  }

  void UpdateDirectionButtons() {
    // The sources are merged before the one Update, so going from the stick to the arrow key
    // without a gap stays a single hold.
    const auto update = [&](Button& button, bool forced, bool enabled, KeypadDirection direction, int arrow,
                            int numpad) {
      const bool byStick = settings_.stickDirections && StickPoints(input_.pad, direction);
      const bool byHat = settings_.povDirections && input_.hatUsable && HatPoints(input_.pad, direction);
      const bool byKey = AnyDown(input_.keys, {arrow, numpad});
      button.Update(forced || byHat || (devices_.windowActive && enabled && (byStick || byKey)));
    };
    const auto& forced = input_.forced.buttons;
    const auto& enabled = input_.enabled.buttons;
    update(input_.up, forced.up, enabled.up, KeypadDirection::kUp, key::kUp, key::kNumpad8);
    update(input_.down, forced.down, enabled.down, KeypadDirection::kDown, key::kDown, key::kNumpad2);
    update(input_.left, forced.left, enabled.left, KeypadDirection::kLeft, key::kLeft, key::kNumpad4);
    update(input_.right, forced.right, enabled.right, KeypadDirection::kRight, key::kRight, key::kNumpad6);
  }

  // In drawn pixels. Without a reading the pointer stays where it was.
  varur::Point PointerPosition() const {
    // Each axis is forced on its own: a reading of (10, 20) with only mouseX forced to 50 gives
    // (50, 20).
    const varur::Point position = devices_.mouse ? devices_.mouse->position : input_.mouse.unclamped;
    return {input_.forced.mouseX.value_or(position.x), input_.forced.mouseY.value_or(position.y)};
  }

  static varur::Point KeptOnScreen(varur::Point position) {
    return {std::clamp(position.x, 0, ScreenWidth()), std::clamp(position.y, 0, ScreenHeight())};
  }

  void UpdateMouseButtons() {
    // A press must begin on the screen, but a drag may leave it.
    const bool inside = PointerPosition() == KeptOnScreen(PointerPosition());
    // button.held is still the last poll's value here. A button that went down outside stays up
    // until the pointer comes onto the screen, and counts as pressed from that poll.
    const auto update = [&](Button& button, bool forced, bool down) {
      button.Update(forced || (down && (inside || button.held)));
    };
    const auto down = devices_.mouse ? devices_.mouse->buttons : MouseButtonSet<bool>();
    const auto& forced = input_.forced.mouseButtons;
    update(input_.mouse.left, forced.left, down.left);
    update(input_.mouse.right, forced.right, down.right);
    update(input_.mouse.middle, forced.middle, down.middle);
  }

  // What was turned in another window arrives in the first polls after coming back, and is dropped.
  void UpdateWheel() {
    constexpr int kSettlingPolls = 2;
    // Tested before activePolls is raised: the first two polls after coming back see 0 and 1 and
    // drop the wheel, and the third sees 2 and counts it. A forced wheel does not wait.
    const bool counts = devices_.mouse && input_.activePolls >= kSettlingPolls;
    input_.mouse.wheel = input_.forced.wheel.value_or(counts ? devices_.mouse->wheel : 0);
    input_.activePolls = devices_.windowActive ? std::min(input_.activePolls + 1, kSettlingPolls) : 0;
  }

  void UpdateMousePosition() {
    MouseState& mouse = input_.mouse;
    mouse.unclamped = PointerPosition();
    const auto [x, y] = KeptOnScreen(mouse.unclamped);
    // The delta runs between clamped positions, so moving about beyond the edge adds nothing to
    // it. At a draw scale of 2, going from 100 to 110 gives 5.
    const varur::Point previous = std::exchange(mouse.position, {x / DrawScale(), y / DrawScale()});
    mouse.delta = {mouse.position.x - previous.x, mouse.position.y - previous.y};
  }

  void UpdateModifiers() {
    UpdateWhileActive(input_.ctrl, {key::kLeftControl, key::kRightControl});
    UpdateWhileActive(input_.shift, {key::kLeftShift, key::kRightShift});
    UpdateWhileActive(input_.alt, {key::kLeftAlt, key::kRightAlt});
    UpdateWhileActive(input_.screenshotKey, {key::kPrintScreen, key::kScrollLock, key::kPause});
    // Enter and Escape are updated without the focus too. The keys are then just the forced ones,
    // so a forced Enter still arrives, and a real one that was held ends with released set.
    input_.enter.Update(input_.keys[key::kReturn]);
    input_.escape.Update(input_.keys[key::kEscape]);
    // rawKeys ignores both the focus and the disabled keys.
    input_.windowsKey.Update(AnyDown(input_.rawKeys, {key::kLeftWindows, key::kRightWindows}));
  }

  void UpdateActionButtons() {
    const auto& forced = input_.forced.buttons;
    const auto& enabled = input_.enabled.buttons;
    input_.decide.Update(forced.decide || (enabled.decide && (DecideIsDown() || input_.keys[key::kNumpadEnter])));
    input_.cancel.Update(forced.cancel || (enabled.cancel && CancelIsDown()));
    input_.sub.Update(forced.sub || (enabled.sub && SubIsDown()));
    input_.trigger.Update(input_.pad.bits & kLeftTriggerBit);
    // Copied rather than updated, so that when a playback starts, a key already held carries on as
    // a hold instead of a new press.
    input_.deviceDecide = input_.decide;
    input_.deviceCancel = input_.cancel;
    input_.deviceSub = input_.sub;
  }

  // Losing the focus is not a release.
  void UpdateWhileActive(Button& button, std::initializer_list<int> scanCodes) const {
    if (devices_.windowActive) {
      button.Update(AnyDown(input_.keys, scanCodes));
    } else {
      // Clears released as well as held. A key still down when the window comes back therefore
      // counts as a new press.
      button = {};
    }
  }

  bool DecideIsDown() const { return IsDown(GameButton::kDecide, {key::kReturn, key::kSpace}); }
  bool CancelIsDown() const {
    return IsDown(GameButton::kCancel, {key::kNumpad0, key::kInsert, key::kEscape, key::kBackspace});
  }
  bool SubIsDown() const { return IsDown(GameButton::kSub, {key::kLeftShift, key::kRightShift}); }

  bool IsDown(GameButton button, std::initializer_list<int> fixedKeys) const {
    const int code = settings_.keyConfiguration.keyCodes[std::to_underlying(button)];
    const int padMask = settings_.keyConfiguration.padMasks[std::to_underlying(button)];
    // The range test must come before the index, since a saved code may be anything and the
    // bitset's operator[] does not check. The default 144 tests scan code 44. A pad mask with
    // several bits is down when any of them is, and a mask of 0 never is.
    return (input_.pad.bits & padMask) != 0 || (IsKeyboardCode(code) && input_.keys[code - kFirstKeyboardCode]) ||
           AnyDown(input_.keys, fixedKeys);
  }

  InputState& input_;
  const DeviceReading& devices_;
  const InputSettings& settings_;
};

// The reverse of FollowRecording, through the same table: down and decide held give 2 + 16 = 18.
// Reordering the table changes what existing recordings mean.
ButtonMask HeldButtons(const InputState& input) {
  ButtonMask mask = 0;
  for (int bit = 0; const auto button : kRecordedButtons) mask |= (input.*button).held << bit++;
  return mask;
}

}  // namespace

void UpdateInput(InputState& input, const DeviceReading& devices, const InputSettings& settings, InputReplay& replay) {
  // Leaves the whole state as it was, forced input included, since Finish does not run.
  if (replay.Playing() && replay.ResetRequested()) return;

  // First, because a message of the replay runs polls of its own.
  const bool playing = replay.Playing();
  const ButtonMask recorded = playing ? replay.PlayReplayFrame() : 0;

  Poll poll(input, devices, settings);
  poll.TakeDevices();
  if (playing) {
    poll.FollowRecording(recorded);
  } else {
    poll.FollowPlayer();
    // Taken after the buttons are updated, so the mask already reflects what was forced or
    // disabled, and a playback need not apply either again.
    replay.RecordFrame(HeldButtons(input));
  }
  poll.Finish();
}

}  // namespace kest
