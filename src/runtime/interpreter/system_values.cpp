/*
 * Answers events that read or write a numbered system value, and carries out what a new value
 * entails. Reading and writing look a number up in the same order: a limited setting, a switch, a
 * configured key, and then those that need a case of their own. A write stores a setting within
 * its limits and then calls TakeUpChange, which works from what was stored. The functions keep no
 * state themselves; a false result from a write makes the interpreter report it.
 */
#include "runtime/interpreter/system_values.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "media/window/window.h"
#include "runtime/interpreter/game.h"
#include "runtime/presentation/text/font_size.h"
#include "runtime/support/key_config.h"
#include "runtime/support/settings.h"

namespace kest {
namespace {

// The values that do more than hold what is written.
enum Number {
  kBasicFontSize = 8,
  kRubyFontSize = 23,
  kSaveLoadResult = 24,
  kFrameCounter = 28,
  kPlaySeconds = 29,
  kMeasuredFps = 31,
  kDrawnFps = 32,
  kFrameSkip = 33,
  kKeyInputResult = 39,
  kDownloadReceived = 43,
  kDownloadLength = 44,
  kDownloadRate = 45,
  kDownloadElapsed = 46,
  kDownloadRemaining = 47,
  kDownloadStatus = 48,
  kHttpStatus = 51,
  // Stands for six numbers, 52 to 57, which FindKey shares out. A case for one of them in
  // FindSetting or FindSwitch would win over the key.
  kFirstKey = 52,
  kFog = 61,
  kDistantView = 66,
  kMouseCursor = 74,
  kMusicVolume = 100,
  kBackgroundVolume = 101,
  kRestartCause = 120,
  kFontThickness = 125,
  kMessageOpen = 200,
  kChoiceSelection = 201,
  kMouseX = 204,
  kMouseY = 205,
  kMouseWheel = 206,
  kMusicTempo = 210,
  kMusicPosition = 211,
  kMusicLength = 212,
  kBackgroundTempo = 213,
  kBackgroundPosition = 214,
  kBackgroundLength = 215,
};

// A value is kept within limits that its users' arithmetic and its field in a save can hold.
struct Setting {
  // Null when the number is not a setting, which is how the callers know to look further.
  int* value = nullptr;
  int lowest = 0;
  int highest = 0;
};

Setting Any(int& value) { return {&value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}; }
// Writing 40000 stores 32767, and -40000 stores -32768.
Setting Short(int& value) {
  return {&value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
}
// Writing -5 stores 0, and 2,000,000 stores 1,000,000.
Setting Count(int& value) { return {&value, 0, 1'000'000}; }

// The one table for both directions: a read goes through the pointer, and a write is clamped
// first. A new case here is therefore readable and writable at once, and needs a case in
// TakeUpChange only if something else must follow the change.
Setting FindSetting(Game& game, int n) {
  ScreenState& s = game.screen;
  switch (n) {
    case 0: return Any(s.faceGraphic);
    case 1: return Short(s.messageWindow.x);
    case 2: return Short(s.messageWindow.y);
    case 3: return Short(s.choiceWindow.x);
    case 4: return Short(s.choiceWindow.y);
    case 5: return Short(s.pauseCursor.x);
    case 6: return Short(s.pauseCursor.y);
    case 7: return Any(s.choiceStartPosition);
    case kBasicFontSize: return {&s.basicFontSize, 1, kLargestFontSize};
    case 9: return {&s.messageSpeed, 1, 1'000'000};
    case 10: return Count(s.messageWait);
    case 11: return {&s.pictureLetterSpeed, 1, 1'000'000};
    case 14: return {&s.choiceWindowShown, 0, std::numeric_limits<std::uint8_t>::max()};  // saved as a byte
    case 15: return Count(s.input.keyRepeatFirst);
    case 16: return Count(s.input.keyRepeatNext);
    case 17: return Any(s.choiceSeDecide);
    case 18: return Any(s.choiceSeSelect);
    case 19: return Any(s.choiceSeCancel);
    case 21: return {&s.textShadow, 0, kLargestFontSize};
    case 22: return Any(s.choiceCursorBlend);
    case kRubyFontSize: return {&s.rubyFontSize, 1, kLargestFontSize};
    case 25: return Any(s.currentSaveNumber);
    case 26: return Short(s.choiceMargin.x);
    case 27: return Short(s.choiceMargin.y);
    case 36: return Short(s.carried.systemValue36);
    case 37: return Short(s.followerSpacing);
    case 40: return Short(s.keyInput.x);
    case 41: return Short(s.keyInput.y);
    case 42: return {&s.keyInputFontType, 0, 3};
    // An int held to 0 or 1 takes the nearer limit, so -1 stores 0 here, whereas a value found by
    // FindSwitch would be turned on by it.
    case 59: return {&s.decideRepeats, 0, 1};
    case 60: return {&s.cancelRepeats, 0, 1};
    case kFog: return Any(s.fog.number);
    case 62: return Short(s.fog.speed.x);
    case 63: return Short(s.fog.speed.y);
    case 64: return {&s.fogBlendKind, 0, 3};
    case 65: return {&s.fogOpacity, 0, 255};
    case kDistantView: return Any(s.distantView.number);
    case 67: return Short(s.distantView.speed.x);
    case 68: return Short(s.distantView.speed.y);
    case 73: return {&s.windowMouse, 0, 1};
    case kMusicVolume: return Count(s.bgm.masterVolumePercent);
    case kBackgroundVolume: return Count(s.bgs.masterVolumePercent);
    case 102: return Count(s.seVolumePercent);
    // Kept in the session, so it outlasts the Game that a reset replaces, and it is no part of a
    // save snapshot.
    case kRestartCause: return Any(game.session.restartCause);
    case kFontThickness: return {&s.textFontThickness, 1, 10};
    case 127: return Any(s.carried.systemValue127);
    case 129: return Short(s.diagonalSpeedPercent.x);
    case 130: return Short(s.diagonalSpeedPercent.y);
    case 131: return Short(s.playerCenterOffset.x);
    case 132: return Short(s.playerCenterOffset.y);
    case 207: return Short(s.characterOffsetY);
    default: return {};
  }
}

// Values kept as bool. Any number but 0 turns one on, and reading it gives 1 or 0.
bool* FindSwitch(Game& game, int n) {
  ScreenState& s = game.screen;
  switch (n) {
    case kMouseCursor: return &s.input.mouseCursorShown;
    case 122: return &s.mapSmooth;
    case 123: return &s.pictureNearestDefault;
    case 134: return &s.input.povDirections;
    case 135: return &s.input.stickDirections;
    case 202: return &game.system.messageCloseRequest;
    case 203: return &game.system.choiceEndRequest;
    default: return nullptr;
  }
}

struct ConfiguredKey {
  GameButton button;
  InputDevice device;
};

// Three buttons of the keyboard from `first` on, then three of the pad.
std::optional<ConfiguredKey> FindKey(int n, int first) {
  constexpr int kButtons = 3;
  if (n < first || n >= first + 2 * kButtons) return std::nullopt;
  // With first at 52, number 56 is 4 places on: button 1 of the pad, since 4 % 3 is 1 and 56 is
  // not below 55. Number 58 is out of range. The cast relies on the three buttons having the
  // values 0 to 2.
  return ConfiguredKey{static_cast<GameButton>((n - first) % kButtons),
                       n < first + kButtons ? InputDevice::kKeyboard : InputDevice::kPad};
}

// A number replaces a file name that has not been shown yet.
void LoadBackdrop(Game& game, Backdrop& backdrop, BackdropSettings& settings) {
  // The table lets any int through for these two numbers, so anything below kNone is raised to it
  // before the image is loaded.
  settings.number = std::max(settings.number, BackdropSettings::kNone);
  backdrop.Load(game.MapContext());
}

// Called after the value is stored, and reads it back from the screen state, so the volumes and
// the cursor follow the limited value and not the one the event wrote.
void TakeUpChange(Game& game, int n) {
  ScreenState& screen = game.screen;
  switch (n) {
    case kBasicFontSize:
    case kRubyFontSize:
    case kFontThickness: return game.fonts.Reset();
    case kFog: return LoadBackdrop(game, game.scene.fog, screen.fog);
    case kDistantView: return LoadBackdrop(game, game.scene.distantView, screen.distantView);
    case kMouseCursor: return varur::SetMouseCursorVisible(screen.input.mouseCursorShown);
    case kMusicVolume: return game.sound.Music().SetMasterVolume(screen.bgm.masterVolumePercent);
    case kBackgroundVolume: return game.sound.Background().SetMasterVolume(screen.bgs.masterVolumePercent);
    default: return;
  }
}

}  // namespace

int ReadSystemVariable(Game& game, int n) {
  const ScreenState& screen = game.screen;
  const MouseState& mouse = game.session.input.mouse;
  const DownloadProgress& download = game.session.downloader->Progress();
  if (const Setting setting = FindSetting(game, n); setting.value) return *setting.value;
  if (const bool* on = FindSwitch(game, n)) return *on;
  if (const auto key = FindKey(n, kFirstKey))
    return GetButtonKey(screen.input.keyConfiguration, key->button, key->device);
  // What is left is read only, save for the frame skip, the download status and the two tempos,
  // which WriteSystemVariable handles apart. An unknown number reads as 0 with no report.
  switch (n) {
    case kSaveLoadResult: return screen.saveLoadResult;
    case kFrameCounter: return screen.frameCounter;
    case kPlaySeconds: return screen.playSeconds;
    case kMeasuredFps: return screen.measuredFps;
    case kDrawnFps: return screen.drawnFps;
    case kFrameSkip: return screen.frameSkip;
    case kKeyInputResult: return screen.keyInputResult;
    case kDownloadReceived: return download.received;
    case kDownloadLength: return download.announcedLength;
    case kDownloadRate: return download.bytesPerSecond;
    case kDownloadElapsed: return download.elapsedSeconds;
    case kDownloadRemaining: return download.remainingSeconds;
    case kDownloadStatus: return std::to_underlying(download.status);
    case kHttpStatus: return download.httpStatus;
    case kMessageOpen: return game.system.messageOpen;
    case kChoiceSelection: return game.system.choiceSelection;
    case kMouseX: return mouse.position.x;
    case kMouseY: return mouse.position.y;
    case kMouseWheel: return mouse.wheel;
    case kMusicTempo: return game.sound.Music().Tempo();
    case kMusicPosition: return game.sound.Music().PositionMs();
    case kMusicLength: return game.sound.Music().LengthMs();
    case kBackgroundTempo: return game.sound.Background().Tempo();
    case kBackgroundPosition: return game.sound.Background().PositionMs();
    case kBackgroundLength: return game.sound.Background().LengthMs();
    default: return 0;
  }
}

bool WriteSystemVariable(Game& game, int n, int value) {
  if (const Setting setting = FindSetting(game, n); setting.value) {
    *setting.value = std::clamp(value, setting.lowest, setting.highest);
  } else if (bool* on = FindSwitch(game, n)) {
    *on = value != 0;
  } else if (const auto key = FindKey(n, kFirstKey)) {
    AssignButtonKey(game.screen.input.keyConfiguration, key->button, key->device, value);
  } else if (n == kFrameSkip) {
    game.screen.SetFrameSkip(value);
    // Copied from the screen state and not from the value, so the player's settings hold what
    // SetFrameSkip made of it.
    PlayerSettings().frameSkip = game.screen.frameSkip;
  } else if (n == kDownloadStatus && value == std::to_underlying(DownloadStatus::kFailed)) {
    // Only the number of kFailed is accepted here, and it means to abort; any other value for the
    // status ends in the refusal below.
    game.session.downloader->AbortDownload(game);
  } else if (n == kMusicTempo || n == kBackgroundTempo) {
    (n == kMusicTempo ? game.sound.Music() : game.sound.Background()).SetTempo(value);
  } else {
    // Nothing has been stored at this point, and the interpreter shows an error.
    return false;
  }
  TakeUpChange(game, n);
  return true;
}

std::string ReadSystemString(const Game& game, int n) {
  const ScreenState& screen = game.screen;
  // The six key names can be read but not written, since WriteSystemString does not look for keys.
  if (const auto key = FindKey(n, system_string::kFirstKeyName)) {
    return GetButtonKeyName(screen.input.keyConfiguration, key->button, key->device);
  }
  switch (n) {
    case system_string::kMessagePrefix: return screen.messagePrefix;
    case system_string::kMessageSuffix: return screen.messageSuffix;
    case system_string::kDistantView: return screen.distantView.fileText;
    case system_string::kFog: return screen.fog.fileText;
    case system_string::kLastError: return game.session.lastErrorWindowText;
    default: return "";
  }
}

// Texts of up to 65,534 bytes are taken; at 65,535 the write is refused and the old text stays.
bool WriteSystemString(Game& game, int n, std::string text) {
  ScreenState& screen = game.screen;
  // A longer one would make every later save fail.
  if (text.size() >= std::numeric_limits<std::uint16_t>::max()) return false;
  switch (n) {
    case system_string::kMessagePrefix: screen.messagePrefix = std::move(text); return true;
    case system_string::kMessageSuffix: screen.messageSuffix = std::move(text); return true;
    // Only the text is set: unlike a written number, it is not followed by LoadBackdrop here.
    case system_string::kDistantView: screen.distantView.SetFileText(std::move(text)); return true;
    case system_string::kFog: screen.fog.SetFileText(std::move(text)); return true;
    default: return false;
  }
}

}  // namespace kest
