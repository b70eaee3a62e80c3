// The options with which graphs are made.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "media/image/color.h"

namespace varur {

inline constexpr int kFullMipChain = -1;

// What a graph that can be a draw target needs besides.
struct DrawableSettings {
  bool alpha = false;
  bool floatChannels = false;
  int channelCount = 0;
  int mipLevelCount = 1;
  bool depthBuffer = false;
  int depthBufferBits = 16;  // 16, 24 or 32
  int sampleCount = 0;
  int sampleQuality = 0;
};

struct GraphCreateSettings {
  std::uint32_t transparentColor = 0xFF00FF;  // 0xRRGGBB
  int colorBits = 0;                          // 0 is the screen's
  bool floatChannels = false;
  int channelCount = 0;  // 1, 2 or 4 for a texture of separate channels; 0 for the standard colour formats
  int channelBits = 0;
  bool alphaTest = false;  // transparency by the transparent colour, without an alpha channel
  bool alpha = false;
  bool cubeMap = false;
  bool blendImage = false;

  // Hints that only the back ends read.
  bool managed = true;
  bool updatedOften = false;
  int platformFormat = 0;

  bool drawable = false;
  DrawableSettings drawableSettings;

  int mipLevelCount = 1;   // or kFullMipChain
  int maxTextureSize = 0;  // 0 is the device's
  bool singleTexture = false;
  bool useAlphaImageFile = false;  // look for "name_a.ext" beside "name.ext"
  bool usePalette = true;

  // Either makes DeleteAllGraphHandles spare the graph.
  bool keep = false;
  bool keepUntilShutdown = false;

  int wantedHandle = 0;            // above 0, the value that the new handle is to have
  std::vector<int> wantedHandles;  // the same for the cells of a divided load
};

struct LoadGraphSettings {
  GraphCreateSettings create;
  bool useTransparentColor = true;  // pixels of that colour lose their alpha on the way in
};

// The current settings, as the calls below have left them.
GraphCreateSettings CaptureGraphCreateSettings();
LoadGraphSettings InitLoadGraphSettings();

// Settings that owe nothing to the current ones, for the library's own graphs.
GraphCreateSettings ResetGraphCreateSettings(int colorBits, bool alpha, bool alphaTest);
GraphCreateSettings ResetDrawableGraphCreateSettings(int colorBits, bool alpha);

// On a screen of 8 bits the first does nothing and the second gives nothing.
void SetTransparentColorRGB(int red, int green, int blue);
std::optional<Rgba> GetTransparentColorRGB();

// All four start out true.
void SetGraphCreateOptionFlag(bool useAlphaImageFiles);
void SetGraphCreateOptionFlag2(bool usePalettes);
void SetGraphCreateOptionFlag3(bool deletedWithAllGraphs);
void SetImageLoadOptionFlag(bool useTransparentColor);
bool GetGraphCreateOptionFlag3();

}  // namespace varur
