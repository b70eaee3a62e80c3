/*
 * Builds the script fragments that menus and story are put together from. SetUpWindows() writes
 * the lasting message settings. Scene() opens the window around lines made by Narrate() and
 * Speaker::Says(), which set the text's left edge themselves because it depends on whether a
 * portrait is shown. TravelTo() changes map, weather and place name together.
 */
#include "sample/stagecraft.h"

namespace sample {
namespace {

using namespace test::script;
using kest::PictureShow;

// Of docs/commands.md.
enum SystemVariable {
  kMessageX = 1,
  kMessageY = 2,
  kChoiceX = 3,
  kChoiceY = 4,
  kWaitCursorX = 5,
  kWaitCursorY = 6,
  kFontSize = 8,
  kLettersASecond = 9,
  kDecideSound = 17,
  kMoveSound = 18,
  kCancelSound = 19,
  kTextShadow = 21,
  kChoiceMarginX = 26,
  kChoiceMarginY = 27,
  kFollowerSpacing = 37,
  kFog = 61,
  kDistantView = 66,
  kMouseWorksWindows = 73,
  kFontThickness = 125,
};

// Makes one assignment for each pair, in the order given.
Script SetSystem(std::initializer_list<std::pair<SystemVariable, int>> settings) {
  Script script;
  for (const auto& [variable, value] : settings) script += Set(kest::variable_id::SystemNumber(variable), value);
  return script;
}

constexpr varur::Rect kWindowArea{16, 352, 624, 468};
constexpr int kPadding = 16;
constexpr int kPortraitWidth = 84;
constexpr int kFadeFrames = 8;

}  // namespace

// Where these faces are missing, as on Windows, the game's own stay.
Script PreferFreeFonts() {
  Script script;
  // The slot counts up from 0 along the list, so the order of the faces matters.
  for (int slot = 0; const char* face : {"VL PGothic", "VL PGothic", "DejaVu Serif"})
    script += Command(kest::CommandCode::kExtendedSystem, {kest::ExtendedOperation::kFontFace, slot++}, {face});
  return script;
}

// Leaves out kMessageX and the position of the choices: Narrate() and Says() set the one,
// PlaceChoices() the other.
Script SetUpWindows() {
  return SetSystem({{kMessageY, kWindowArea.top + kPadding},
                    {kWaitCursorX, kWindowArea.right - 28},
                    {kWaitCursorY, 70},
                    {kFontSize, 20},
                    {kFontThickness, 4},
                    {kTextShadow, 1},
                    {kLettersASecond, 70},
                    {kChoiceMarginX, 22},
                    {kChoiceMarginY, 18},
                    {kDecideSound, kConfirmEffect},
                    {kMoveSound, kTickEffect},
                    {kCancelSound, kDismissEffect},
                    {kMouseWorksWindows, true},
                    {kFollowerSpacing, 1}});
}

// The position stays in the system variables until the next call, so call this before the choices
// are shown.
Script PlaceChoices(Point topCentre) { return SetSystem({{kChoiceX, topCentre.x}, {kChoiceY, topCentre.y}}); }

Script Play(EffectRow effect) { return PlayRow(kest::SoundKind::kEffect, effect); }

Script Scene(const Script& lines) {
  // One variable holds the earlier mode, so scenes must not nest: an inner one would save kInScene
  // over it, and the outer one would then end with kMode still at kInScene.
  constexpr kest::VariableId kModeBefore = kest::variable_id::Number(2);
  return {Set(kModeBefore, kMode),
          Set(kMode, kInScene),
          ShowPicture(kWindow, {.kind = PictureShow::Kind::kFigure,
                                .name = "Windows/skin.png",
                                .divisions = kWindowArea.Extent(),
                                .position = kWindowArea.Origin(),
                                .look = {.frames = kFadeFrames}}),
          lines,
          ErasePictures(kWindow, kPortrait, kFadeFrames),
          Set(kMode, kModeBefore)};
}

Script Narrate(const std::string& text) {
  // Takes away the last speaker's portrait and moves the text into its place, to x = 16 + 2 * 16 =
  // 48.
  return {ErasePicture(kPortrait), SetSystem({{kMessageX, kWindowArea.left + 2 * kPadding}}), Say(text)};
}

Script Speaker::Says(const std::string& text) const {
  // The portrait starts at x = 16 + 16 = 32 and has 84 pixels, up to 116. The text starts at 16 +
  // 84 + 32 = 132, which leaves a gap of 16. The name takes the first line of the message.
  return {ShowPicture(kPortrait, portrait, kWindowArea.Origin() + Point{kPadding, kPadding}),
          SetSystem({{kMessageX, kWindowArea.left + kPortraitWidth + 2 * kPadding}}),
          Say(R"(\>\c[1])" + name + R"(\c[0]\<)" + "\n" + text)};
}

Script TravelTo(Map map, Point tile) {
  constexpr int kTransitionFrames = 40, kNameFrames = 150;
  constexpr Point kNameAt{22, 16};
  // A map other than the wood gets the name and weather of the cape.
  const bool toWood = map == kWood;
  const std::string name = toWood ? "Whisper Wood" : "Kestrel Cape";
  // Both backdrop variables are set whichever way the journey goes, so the weather of the place
  // left behind does not linger. kEmberBadge is not among the pictures erased, so the badge stays
  // up on the way back to the keeper.
  return {
      PrepareTransition(kDissolveRule, kTransitionFrames, false),
      Transfer(map, tile, true),
      SetSystem({{kDistantView, toWood ? kNoBackdrop : kSunsetBackdrop}, {kFog, toWood ? kMistBackdrop : kNoBackdrop}}),
      toWood ? Tone(-25, -40, -10, 0) : Tone(-8, -36, -22, 0),
      ErasePictures(kHeadland, kPlaceName),
      ShowText(kPlaceName, R"(\font[2]\f[28]\E)" + name, kNameAt),
      MovePicture(kPlaceName, {.to = kNameAt, .look = {.opacity = 0, .frames = kTransitionFrames}}, kNameFrames),
      Wait(kTransitionFrames / 2)};
}

}  // namespace sample
