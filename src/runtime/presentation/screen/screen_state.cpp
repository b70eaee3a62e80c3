/*
 * Holds the rules by which the screen's settings change: defaults at construction, commands that
 * start a tone fade or a flash, and the step that advances them. FadeTone and Flash only record
 * targets and counts; UpdateTone turns the counts into the current tone, which the drawing code
 * reads. A tone count of -1 means that no fade is running.
 */
#include "runtime/presentation/screen/screen_state.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "media/window/window.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"

namespace kest {
namespace {

constexpr int kFirstDataVersionWithChoiceMargins = 230;
constexpr int kHighestFrameSkip = 2;

// A save keeps these counts in 16 bits.
int ClampFrames(int frames) { return std::clamp<int>(frames, 0, std::numeric_limits<std::int16_t>::max()); }

Rgb ClampChannels(Rgb color) {
  const auto clamp = [](int channel) { return std::clamp(channel, -255, 255); };
  return {clamp(color.red), clamp(color.green), clamp(color.blue)};
}

Rgb Between(Rgb target, Rgb from, int remaining, int duration) {
  const auto channel = [&](int Rgb::* c) {
    // From 0 to 100 with 20 of 80 frames left gives 100 - 25 = 75. A count of 0 gives the target
    // exactly, whatever the duration.
    return target.*c + remaining * (from.*c - target.*c) / std::max(duration, 1);
  };
  return {channel(&Rgb::red), channel(&Rgb::green), channel(&Rgb::blue)};
}

void CountDown(FilterLayer& layer) {
  // Stops at 0, and lifts a negative count to 0 too.
  for (int* remaining : {&layer.hsb.remaining, &layer.blur.remaining}) *remaining = std::max(*remaining, 1) - 1;
}

}  // namespace

void BackdropSettings::SetFileText(std::string text) {
  fileText = std::move(text);
  fileTextChanged = true;
}

void BackdropSettings::ShowStill(std::string file) {
  if (file.empty()) {
    number = kNone;
    // Withdraws a text that was set but not yet taken up, which could otherwise still replace the
    // empty view.
    fileTextChanged = false;
    return;
  }
  speed = {};
  parallaxDivisor = 0;
  SetFileText(std::move(file));
}

ScreenState::ScreenState(int dataVersion) {
  const int width = ViewSize().width;
  // A view 320 wide gets 12, one of 640 gets 22 and one of 800 gets 28.
  basicFontSize = width < 640 ? 12 : width < 800 ? 22 : 28;
  rubyFontSize = width < 640 ? 5 : 10;
  // Multiplying before dividing keeps the tenths of a chip: with chips of 16, y is 688 / 10 = 68.
  pauseCursor = {ChipSize() * 10, ChipSize() * 43 / 10};
  keyInput = {ChipSize() * 47 / 10, ChipSize() * 125 / 10};
  const int margin = dataVersion < kFirstDataVersionWithChoiceMargins ? kAutomaticMargin : 14 / DrawScale();
  choiceMargin = {margin, margin};
  SetFrameSkip(PlayerSettings().frameSkip);
}

void ScreenState::SetFrameSkip(int level) {
  frameSkip = std::clamp(level, 0, kHighestFrameSkip);
  // Levels 0, 1 and 2 give 1, 0.5 and 0.25, the range that a loaded save is held to.
  speedFactor = 1.0F / static_cast<float>(1 << frameSkip);
}

void ScreenState::FadeTone(Rgb target, int frames) {
  // Starts from the tone as it is now, so a fade begun during another one does not jump.
  toneFrom = tone;
  toneTarget = ClampChannels(target);
  toneDuration = ClampFrames(frames);
  // The frame of the command already shows the first step.
  toneRemaining = std::max(toneDuration - FrameDivisor(), 0);
}

void ScreenState::Flash(Rgb color, int frames) {
  flashColor = ClampChannels(color);
  flashRemaining = flashDuration = ClampFrames(frames);
}

void ScreenState::UpdateTone() {
  if (toneRemaining >= 0) {
    tone = Between(toneTarget, toneFrom, toneRemaining, toneDuration);
    // Stopping at 0 first gives the target a frame of its own: with 1 left and a step of 2, the
    // next call still sets the exact target, and then -1 ends the fade.
    toneRemaining = toneRemaining == 0 ? -1 : std::max(toneRemaining - FrameDivisor(), 0);
  }
  // This may pass below 0, which DrawFlash treats as over.
  if (flashRemaining > 0) flashRemaining -= FrameDivisor();
  if (filtersOn) {
    CountDown(mapFilter);
    CountDown(screenFilter);
  }
  for (CaptureFlags& capture : captures) capture.takenThisFrame = false;
}

void ApplyLoadedSettings(const ScreenState& screen) {
  varur::SetMouseCursorVisible(screen.input.mouseCursorShown);
  if (screen.languageOverride != -1) SetMessageLanguage(LanguageFromNumber(screen.languageOverride));
}

}  // namespace kest
