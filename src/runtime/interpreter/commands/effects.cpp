// Transitions, and effects on the screen, the map and its characters.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"
#include "runtime/support/game_profile.h"

namespace kest::commands {
namespace {

// Changes how the screen, the map and its characters are drawn. The handlers turn a command's
// numbers into targets and frame counts and leave them in the screen, map, character or system
// state; none of them steps a fade itself. A new filter or opacity fade starts from the value the
// running one has reached, worked out from its remaining frames. Arguments are taken in the
// command's order, often before a missing character or option is tested. Mask commands make sure
// the mask screen exists before anything uses it.
constexpr int kHighestColorPercent = 200;
constexpr int kStrongestBlur = 100;

// The braces fix the order of the three takes as red, green, blue.
Rgb TakeRgb(CommandCall& call) { return {call.Number(), call.Number(), call.Number()}; }

// Packs the three percentages into one number, 8 bits each, the first one highest. 100, 200 and 50
// give 100 << 16 | 200 << 8 | 50 = 6604850. The limit of 200 fits in 8 bits, so no channel spills
// into the next.
int TakeColorPercents(CommandCall& call) {
  int color = 0;
  for (int channel = 0; channel < 3; ++channel) color = color << 8 | call.Clamped(0, kHighestColorPercent);
  return color;
}

// Where a value stands that reaches `target` when `left` has run down from `total`.
int Between(int target, int from, int left, int total) {
  // A fade with no frames left, or one that never had any, has arrived. This also keeps a zero
  // total out of the division.
  if (left <= 0 || total <= 0) return target;
  // Multiplying in 64 bits keeps the product from overflowing. From 0 to 100 with 5 of 20 frames
  // left: 100 + (0 - 100) * 5 / 20 = 75. More frames left than the total count as the start.
  return static_cast<int>(target + (std::int64_t{from} - target) * std::min(left, total) / total);
}

// Each part moves as a plain number, hue included: halfway from 350 to 10 it stands at 180 and
// does not wrap around.
Hsb Between(Hsb target, Hsb from, int left, int total) {
  return {Between(target.hue, from.hue, left, total), Between(target.saturation, from.saturation, left, total),
          Between(target.brightness, from.brightness, left, total)};
}

// From wherever the last fade has got to.
template <typename T>
void FadeFilter(FilterFade<T>& fade, T target, int frames) {
  // The division drops any remainder, so a count below the divisor becomes 0 and the target holds
  // at once.
  const int gameFrames = frames / FrameDivisor();
  // The whole new value is built before it is assigned, so the old fade can still be read for the
  // starting point.
  fade = {target, Between(fade.value, fade.from, fade.remaining, fade.duration), gameFrames, gameFrames};
}

// Turns the filters on as a side effect, but only for a known target. An unknown one gives null
// and changes nothing.
FilterLayer* TakeFilterLayer(CommandCall& call) {
  ScreenState& screen = call.game.screen;
  const auto target = call.Option(FilterTarget::kScreen);
  if (!target) return nullptr;
  screen.filtersOn = true;
  return target == FilterTarget::kMap ? &screen.mapFilter : &screen.screenFilter;
}

// Whatever is drawn through the mask screen needs there to be one.
int TakeMaskSetting(CommandCall& call) {
  const bool masked = call.Switch();
  if (masked) call.game.masks.CreateMaskScreen();
  return masked;
}

}  // namespace

void PrepareTransition(CommandCall& call) {
  const int rule = call.Number();
  const int frames = call.Frames();
  // The switch is the only take inside this argument list; the rule and the frames had to be taken
  // before it, as the order of arguments is not fixed.
  call.game.system.transition.SetTransitionRule(call.game.data.databases.system, rule, frames, call.Switch());
}

void StartTransition(CommandCall& call) {
  SystemState& system = call.game.system;
  system.transition.Start();
  system.drawingSuppressed = system.sceneHidden = false;
  // With option 0 the event goes on at once; with any other it waits as long as the transition
  // runs.
  if (system.transition.Option() != 0) call.frame.waitFrames = system.transition.Frames();
}

void FadeTone(CommandCall& call) {
  const Rgb tone = TakeRgb(call);
  call.game.screen.FadeTone(tone, call.Frames());
}

void FlashScreen(CommandCall& call) {
  const Rgb color = TakeRgb(call);
  call.game.screen.Flash(color, call.Frames());
}

void FadeColorFilter(CommandCall& call) {
  FilterLayer* layer = TakeFilterLayer(call);
  if (!layer) return;
  // This takes effect at once, while the hue itself fades.
  layer->absoluteHue = call.Switch();
  const Hsb target = {call.Number(), call.Number(), call.Number()};
  FadeFilter(layer->hsb, target, call.Frames());
}

void FadeBlur(CommandCall& call) {
  FilterLayer* layer = TakeFilterLayer(call);
  const int strength = call.Clamped(0, kStrongestBlur);
  // The strength was taken before this test, but the frames are taken only for a known layer.
  if (layer) FadeFilter(layer->blur, strength, call.Frames());
}

void RemoveFilters(CommandCall& call) {
  ScreenState& screen = call.game.screen;
  screen.filtersOn = false;
  // The layers go back to their defaults, so a later fade starts from there and not from the
  // removed filter.
  screen.mapFilter = screen.screenFilter = {};
}

void ZoomMap(CommandCall& call) {
  // The lower limit of 1 keeps the zoom from being zero or negative.
  call.game.world.map.zoom = {.percent = call.Clamped(1, MapZoom::kLargestPercent), .center = call.Position()};
}

void ShiftMap(CommandCall& call) { call.game.world.map.pixelOffset = call.Position(); }

void ClearMask(CommandCall& call) {
  call.game.masks.CreateMaskScreen();
  call.game.masks.Clear(call.Switch());
}

void StampMask(CommandCall& call) {
  const Point at = call.Position();
  const auto mode = call.Option(varur::MaskCombine::kOr);
  const auto anchor = call.Option(MaskAnchor::kCenter);
  // Tested before the mask screen is made and the file loaded, so an unknown option leaves the
  // mask alone.
  if (!mode || !anchor) return;
  call.game.masks.CreateMaskScreen();
  call.game.masks.LoadTransitionMask(call.Name(), at, *mode, *anchor);
}

void MaskMap(CommandCall& call) { call.game.screen.mapMaskSetting = TakeMaskSetting(call); }

void FadeCharacter(CommandCall& call) {
  Game_Character* character = call.Character();
  if (!character) return;
  OpacityFade& fade = character->opacityFade;
  const int target = call.Clamped(-255, 255);
  const int frames = call.Frames();
  // Starts from the opacity reached so far, as FadeFilter does, but the frames go in without being
  // divided.
  fade = {target, Between(fade.target, fade.start, fade.framesLeft, fade.totalFrames), frames, frames};
}

void FlashCharacter(CommandCall& call) {
  Game_Character* character = call.Character();
  const int color = TakeColorPercents(call);
  const int frames = call.Frames();
  if (character) character->flash = {color, frames, frames};
}

void PulseCharacter(CommandCall& call) {
  Game_Character* character = call.Character();
  const int color = TakeColorPercents(call);
  const int frames = call.Frames();
  const auto mode = call.Option(ColorPulse::Mode::kFadeOutAndRestart);
  if (character && mode) character->pulse = {.color = color, .totalFrames = frames, .mode = *mode};
}

void MaskCharacter(CommandCall& call) {
  // The setting is taken only for a character that exists, so a missing one never causes a mask
  // screen to be made.
  if (Game_Character* character = call.Character()) character->maskMode = TakeMaskSetting(call);
}

void OverlayCharacter(CommandCall& call) {
  Game_Character* character = call.Character();
  // Indices count from 0, so the highest one is one less than the number of overlays.
  const auto index = call.InRange(call.Number(), 0, Game_Character::kMaxOverlays - 1);
  if (character && index) character->SetOverlay(*index, call.Name());
}

void PoseCharacter(CommandCall& call) {
  if (Game_Character* character = call.Character()) character->forcedCell = call.Number();
}

}  // namespace kest::commands
