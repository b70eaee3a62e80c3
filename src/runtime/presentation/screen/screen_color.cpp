/*
 * Puts the tone and the flash on the screen through brightness and blending. The negative part of
 * a tone becomes a brightness that dims what is drawn after it, so it is set beforehand; the
 * positive part and the flash are filled over what is already drawn. A fill leaves its blend
 * settings behind.
 */
#include "runtime/presentation/screen/screen_color.h"

#include <algorithm>

#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_shape.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

void SetUpFill(varur::BlendMode mode, int strength) {
  varur::SetBlendModeAndParam(mode, strength);
  varur::SetBrightnessColor(255, 255, 255);
}

void FillScreen(Rgb color) {
  // A tone may mix signs; its negative channels become 0 here and so add nothing.
  const auto level = [](int channel) { return std::clamp(channel, 0, 255); };
  varur::FillRectangleShape(ScreenRect(),
                            varur::MakeScreenColorCode(level(color.red), level(color.green), level(color.blue)));
}

}  // namespace

Rgb ToneBrightness(Rgb tone) {
  // A channel of -100 gives 155, while 0 and above give 255, which dims nothing.
  const auto level = [](int channel) { return 255 + std::clamp(channel, -255, 0); };
  return {level(tone.red), level(tone.green), level(tone.blue)};
}

void ApplyToneBrightness(Rgb tone) {
  if (tone.red > 0 && tone.green > 0 && tone.blue > 0) return;
  const auto [red, green, blue] = ToneBrightness(tone);
  varur::SetBrightnessColor(red, green, blue);
}

void DrawToneAddition(Rgb tone) {
  SetUpFill(varur::BlendMode::kAdd, 255);
  if (tone.red > 0 || tone.green > 0 || tone.blue > 0) FillScreen(tone);
}

void DrawFlash(const ScreenState& screen) {
  if (screen.flashRemaining <= 0) return;
  // Opacity falls with the frames left: 15 of 30 gives 15 * 255 / 30 = 127.
  SetUpFill(varur::BlendMode::kAlpha, screen.flashRemaining * 255 / std::max(screen.flashDuration, 1));
  FillScreen(screen.flashColor);
}

}  // namespace kest
