/*
 * Holds the process-wide settings for making and loading graphs. The setters each change one field
 * of a single static value, and the capturing calls return it by value, so a load that has taken
 * its settings is not affected by later setter calls. The two Reset functions never read that
 * value and start from the defaults of the struct's members.
 */
#include "media/graphics/graph_settings.h"

#include "media/window/screen_mode.h"

namespace varur {
namespace {

constexpr int kPaletteScreenBits = 8;

// Lives as long as the process: programs set these before start-up, and they outlast a change of mode.
LoadGraphSettings current{.create = {.transparentColor = 0,
                                     .alphaTest = true,
                                     .drawableSettings = {.depthBuffer = true},
                                     .useAlphaImageFile = true}};

}  // namespace

GraphCreateSettings CaptureGraphCreateSettings() { return current.create; }

LoadGraphSettings InitLoadGraphSettings() { return current; }

// Fields not named here take the struct's defaults, so the transparent colour is 0xFF00FF, not the
// 0 that the current settings start with.
GraphCreateSettings ResetGraphCreateSettings(int colorBits, bool alpha, bool alphaTest) {
  return {.colorBits = colorBits, .alphaTest = alphaTest, .alpha = alpha};
}

// `alpha` is set both for the texture and for its use as a draw target. The depth buffer stays
// off, unlike in the current settings.
GraphCreateSettings ResetDrawableGraphCreateSettings(int colorBits, bool alpha) {
  return {
      .colorBits = colorBits, .alpha = alpha, .managed = false, .drawable = true, .drawableSettings = {.alpha = alpha}};
}

void SetTransparentColorRGB(int red, int green, int blue) {
  if (GetScreenColorBitDepth() == kPaletteScreenBits) return;
  // Alpha 0 leaves the plain 0xRRGGBB form: 255, 128, 0 is stored as 0xFF8000.
  current.create.transparentColor = MakeColorU8(red, green, blue, 0).Argb();
}

std::optional<Rgba> GetTransparentColorRGB() {
  if (GetScreenColorBitDepth() == kPaletteScreenBits) return std::nullopt;
  return RgbaFromArgb(current.create.transparentColor);
}

void SetGraphCreateOptionFlag(bool useAlphaImageFiles) { current.create.useAlphaImageFile = useAlphaImageFiles; }
void SetGraphCreateOptionFlag2(bool usePalettes) { current.create.usePalette = usePalettes; }
// Stored inverted: true here means that the graph is not kept until shutdown. The getter inverts
// it back.
void SetGraphCreateOptionFlag3(bool deletedWithAllGraphs) { current.create.keepUntilShutdown = !deletedWithAllGraphs; }
void SetImageLoadOptionFlag(bool useTransparentColor) { current.useTransparentColor = useTransparentColor; }
bool GetGraphCreateOptionFlag3() { return !current.create.keepUntilShutdown; }

}  // namespace varur
