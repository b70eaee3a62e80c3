// The settings of everything that the game shows and plays, most of which events can change as numbered system values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "media/base/geometry.h"
#include "runtime/data/basic_data.h"
#include "runtime/data/database.h"
#include "runtime/data/save_buffer.h"
#include "runtime/support/input_state.h"

namespace kest {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;

  friend constexpr bool operator==(Rgb, Rgb) = default;
};

struct Hsb {
  int hue = 0;
  int saturation = 0;
  int brightness = 0;

  friend constexpr bool operator==(Hsb, Hsb) = default;
};

// A value that is reached when `remaining`, counted in game frames, has run down from `duration`.
template <typename T>
struct FilterFade {
  T value{};
  T from{};
  int remaining = 0;
  int duration = 0;
};

struct FilterLayer {
  bool absoluteHue = false;
  FilterFade<Hsb> hsb;
  FilterFade<int> blur;
};

// What the distant view or the fog shows.
struct BackdropSettings {
  static constexpr int kNone = -1;
  static constexpr int kByFileText = -2;

  // The file's name, and on further lines, if wanted, the two speeds and the divisor. It takes effect when next drawn.
  void SetFileText(std::string text);
  // For a map's own distant view, which stands still. An empty name shows none.
  void ShowStill(std::string file);

  int number = kNone;  // Otherwise a row of the system database.
  std::string fileText;
  Point speed;              // In eighths of a pixel a frame.
  int parallaxDivisor = 0;  // 0 does not follow the map.
  bool fileTextChanged = false;
};

// What the music or the background sound plays, kept so that a loaded game can play it again.
struct SoundChannelState {
  static constexpr int kByFileName = -3;  // How a save records one of the spare rows.

  int row = -1;  // Of the system database.
  int masterVolumePercent = 100;
  std::string fileName;
  int volume = 0;
  int tempo = 0;
  int position = 0;
};

enum class MapMode : int { kTiles, kTileImages };

// The picture of one kind of tile in MapMode::kTileImages. Its frames lie one above the other.
struct TileImage {
  std::string file{};
  Point offset{};
  int frameCount = 1;
  int frameSpan = 1;        // In counts of the map's animation timer.
  varur::Size frameSize{};  // The renderer's to write.
};

enum class CaptureSlot { kMap, kScreenshot };

struct CaptureFlags {
  bool requested = false;
  bool takenThisFrame = false;
};

// Parts of the save block that nothing in this program acts on. They pass from a loaded save to the next unchanged.
struct CarriedValues {
  std::array<std::uint8_t, 4> bytes{};
  std::array<int, 6> numbers = {0, 0, -1, 20, 0, 0};
  std::uint8_t characterFlag = 1;
  std::vector<std::string> textList;
  std::vector<int> numberList = std::vector<int>(5, -1);
  std::array<std::string, 3> systemStrings;
  std::string text;
  int systemValue36 = 0;
  int systemValue127 = 0;
};

// A plain value that owns no handle and touches nothing else. A number in brackets is the field's system value.
struct ScreenState {
  static constexpr int kFaceSlots = 5;
  static constexpr int kDefaultPosition = -1;
  static constexpr int kAutomaticMargin = -999;
  static constexpr int kFrameCounterPeriod = 10'000'000;

  // Some defaults come from the game's profile and the player's settings, so those are settled first.
  explicit ScreenState(int dataVersion = BasicData::kUnversioned);

  // Clamps the level to 0...2 and sets the speed factor by it.
  void SetFrameSkip(int level);

  // Frames are counted at 60 a second.
  void FadeTone(Rgb target, int frames);
  void Flash(Rgb color, int frames);
  // Once a frame: runs the tone, the flash and the filters' fades on, and allows new captures.
  void UpdateTone();

  CaptureFlags& Capture(CaptureSlot slot) { return captures[static_cast<int>(slot)]; }

  // Timing.
  float speedFactor = 1;  // The share of frames that are drawn.
  int frameSkip = 0;      // [33]
  int frameCounter = 0;   // [28]
  int playSeconds = 0;    // [29]
  int millisecondsIntoSecond = 0;
  int measuredFps = 0;  // [31]
  int drawnFps = 0;     // [32]

  // Colour. The tone's channels run from -255 to 255.
  Rgb tone;
  Rgb toneTarget;
  Rgb toneFrom;
  int toneRemaining = -1;
  int toneDuration = -1;
  Rgb flashColor;
  int flashRemaining = -1;
  int flashDuration = -1;
  bool filtersOn = false;
  FilterLayer mapFilter;     // Beneath the windows and the pictures from number 0 up.
  FilterLayer screenFilter;  // Over everything.
  std::array<CaptureFlags, 2> captures;

  // The map.
  bool mapVisible = true;
  MapMode mapMode = MapMode::kTiles;
  std::vector<TileImage> tileImages;  // By flag index + 1. Not saved.
  bool mapSmooth = false;             // [122]
  int mapMaskSetting = 0;             // -1 and 0 draw the tiles without the mask screen, 1 through it.
  BackdropSettings distantView;       // [66-68]
  BackdropSettings fog;               // [61-63]
  int fogBlendKind = 0;               // [64]
  int fogOpacity = 255;               // [65]
  int characterOffsetY = 0;
  int followerSpacing = 2;               // [37]
  Point diagonalSpeedPercent{100, 100};  // [129, 130]
  Point playerCenterOffset;              // [131, 132]

  // The message and choice windows. Sounds are rows of the system database.
  int faceGraphic = 0;                                      // [0]
  Point messageWindow{kDefaultPosition, kDefaultPosition};  // [1, 2]
  Point choiceWindow{kDefaultPosition, kDefaultPosition};   // [3, 4]
  Point pauseCursor;                                        // [5, 6]
  int choiceStartPosition = 0;                              // [7]
  int messageSpeed = 120;                                   // [9] In letters a second.
  int messageWait = 1;                                      // [10]
  int choiceWindowShown = 1;                                // [14] 0 no skin, 1 fading in, more: as before
  int choiceSeDecide = -1;                                  // [17]
  int choiceSeSelect = -1;                                  // [18]
  int choiceSeCancel = -1;                                  // [19]
  int choiceCursorBlend = 0;                                // [22]
  Point choiceMargin;                                       // [26, 27]
  int windowMouse = 0;                                      // [73] 1 lets the mouse work the windows.
  std::string messagePrefix;
  std::string messageSuffix;

  // Text.
  int basicFontSize = 0;               // [8]
  int pictureLetterSpeed = 1'000'000;  // [11]
  int textShadow = 0;                  // [21] The offset in pixels.
  int rubyFontSize = 0;                // [23]
  Point keyInput;                      // [40, 41]
  int keyInputFontType = 1;            // [42] 1 antialiased, plus 2 with an edge.
  int keyInputResult = 0;              // [39] -1 after the player has cancelled.
  int textFontThickness = 5;           // [125]
  std::array<std::string, kFaceSlots> requestedFaces;
  std::array<int, kFaceSlots> faceSlotStatus{};  // 1 the requested face is used, -1 it is missing, 0 none is asked for.
  std::string extraFace;
  int languageOverride = -1;  // 0 Japanese, 1 English.

  bool pictureNearestDefault = false;  // [123]

  SoundChannelState bgm;      // [100] is its master volume.
  SoundChannelState bgs;      // [101]
  int seVolumePercent = 100;  // [102]

  InputSettings input;    // [15, 16, 52-57, 74, 134, 135]
  int decideRepeats = 0;  // [59] For the command that waits for a button.
  int cancelRepeats = 0;  // [60]

  int saveLoadResult = 0;      // [24]
  int currentSaveNumber = -1;  // [25]

  CarriedValues carried;
};

// The save block. What it lacks, or an older format does, keeps its value: load into a copy of the live state.
// `system` tells which sound rows are spare ones.
void Visit(SaveBuffer& buffer, ScreenState& screen, const Database& system);

// Once a loaded state has become the live one: shows or hides the mouse cursor and takes up the saved language.
void ApplyLoadedSettings(const ScreenState& screen);

}  // namespace kest
