/*
 * Keeps a character's place, picture and effects, and advances them frame by frame. `position`, in
 * half tiles, takes the destination the moment a step or jump begins; the lag takes the same
 * distance with the opposite sign, and `Advance` wears it down to zero. The screen functions add
 * the two, so the picture glides while `position` already tells the new place. The visiting
 * functions at the end pass the same state through a save buffer and hold it to the ranges that
 * the arithmetic relies on.
 */
#include "runtime/world/character.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"
#include "runtime/world/map.h"

namespace kest {
namespace {

// A half tile is this many units of lag, so that speeds do not depend on the tile size.
constexpr int kUnitsPerHalfTile = 192;
constexpr int kLongestMove = 2 * TileLayers::kMaxSide;  // In half tiles.
constexpr int kLongestLag = kLongestMove * kUnitsPerHalfTile;

// By level, counted at 60 frames a second.
constexpr int kFramesPerTile[kFastestLevel + 1] = {64, 32, 24, 16, 12, 8, 4};
constexpr int kFramesPerPattern[kFastestLevel + 1] = {24, 16, 12, 8, 6, 4, 2};

constexpr int kShortestJumpFrames = 16;
constexpr int kLongestJumpFrames = 48;
constexpr int kLongestEffectFrames = 1'000'000;

// Stops at zero instead of passing it: -100 moved by 128 gives 0.
int TowardZero(int value, int amount) { return value < 0 ? std::min(value + amount, 0) : std::max(value - amount, 0); }

// Takes off `FrameDivisor()` frames at once and ends at 0 even when fewer are left.
int CountDown(int frames) { return std::max(frames, FrameDivisor()) - FrameDivisor(); }

// The result is at least one unit, so that even the slowest move comes to an end.
int Scaled(int speed, int percent) { return std::max(speed * std::clamp(percent, 1, 1000) / 100, 1); }

// A half tile to the right turns a lag of 0 into -192, so the picture starts where the character
// stood.
int LagAfter(int lag, int halfTiles) {
  return std::clamp(lag - halfTiles * kUnitsPerHalfTile, -kLongestLag, kLongestLag);
}

// Letters are lowered in `text` alone, so the ending must be given in lower case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view lowerCaseEnding) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return text.size() >= lowerCaseEnding.size() &&
         std::ranges::equal(text.substr(text.size() - lowerCaseEnding.size()), lowerCaseEnding, {}, lower);
}

}  // namespace

SheetType SheetTypeOf(std::string_view file) {
  // "hero.single.png" leaves "hero.single". A name without an extension loses its type instead:
  // "hero.single" leaves "hero" and counts as `kWalking`.
  const std::string_view stem = file.substr(0, file.rfind('.'));
  if (EndsWithIgnoringCase(stem, ".single")) return SheetType::kSingleImage;
  if (EndsWithIgnoringCase(stem, ".stand")) return SheetType::kStandingAndWalking;
  if (EndsWithIgnoringCase(stem, ".idle")) return SheetType::kIdlingAndWalking;
  return SheetType::kWalking;
}

// Members are initialised in the order of their declaration, whatever the order here.
// `patternCount` must be declared before `pattern`, and `pattern` before `restPattern`. The
// character rests on the middle pattern, which is 1 of 0 to 2 when there are three.
Game_Character::Game_Character(int characterId, const BasicData& basic)
    : id(characterId),
      stepSize(basic.wholeTileSteps ? 2 : 1),
      fourWayMovement(basic.fourWayMovement),
      pace(characterId < 0 ? basic.playerPace : basic.eventPace),
      eightDirections(basic.eightDirectionSheets),
      patternCount(basic.patternCount),
      pattern(patternCount / 2),
      restPattern(pattern) {}

void Game_Character::SetGraphicFile(std::string file) {
  graphic = std::move(file);
  sheetType = SheetTypeOf(graphic);
  tileGraphic = kNoTileGraphic;
  overlaysChanged = true;  // They are cut like the sheet beneath them.
}

void Game_Character::SetOverlay(int index, std::string file) {
  if (index < 0 || index >= kMaxOverlays) return;
  // Index 2 on an empty list creates entries 0 and 1 as well.
  if (std::cmp_greater_equal(index, overlays.size())) overlays.resize(index + 1);
  overlays[index] = std::move(file);
  overlaysChanged = true;
}

// Without eight-direction sheets a diagonal shows one of its two parts. Towards the lower right, a
// character that faces down stays so, and one that faces any other way turns right.
void Game_Character::Turn(Direction toward) {
  if (toward == Direction::kNone) return;
  if (eightDirections || !IsDiagonal(toward)) {
    direction = toward;
  } else if (direction != DirectionOf({0, UnitStep(toward).y})) {
    direction = DirectionOf({UnitStep(toward).x, 0});
  }
}

void Game_Character::Face(Direction toward) {
  if (!Has(kFixedDirection)) Turn(toward);
}

void Game_Character::MoveTo(const Game_Map& map, Point halfTiles) {
  position = map.Wrap(halfTiles);
  if (!map.IsInside(position)) {
    // Counted in tiles: a width of 20 gives 19, and so 38 as the last position in half tiles. The
    // 0 keeps the bounds of the clamp below in order.
    const Point last = {std::max(map.GetWidth() - 1, 0), std::max(map.GetHeight() - 1, 0)};
    ShowErrorWindow(FormatMessageText("エラー：キャラクター%dをマップ外[X%d Y%d](Map%d)に場所移動させようとしました",
                                      id, halfTiles.x / 2, halfTiles.y / 2, map.Id()),
                    FormatMessageText("強制的にマップ内におさめます、このマップ最大位置は[%d,%d]です", last.x, last.y),
                    GetErrorLocationText());
    position = {std::clamp(position.x, 0, 2 * last.x), std::clamp(position.y, 0, 2 * last.y)};
  }
  // A transfer is instant. Lag left over would make the picture slide in from beside the new
  // place.
  lag_ = {};
  jumpLeft_ = 0;
  framesLookingWalking_ = 0;
  animationClock_ = 0;
  pattern = restPattern;
}

void Game_Character::BeginStep(const Game_Map& map, Point offset) {
  position = map.Wrap({position.x + offset.x, position.y + offset.y});
  // Reckoned from the offset, not from the two positions: where the position wraps, their
  // difference would be nearly the whole map.
  lag_ = {LagAfter(lag_.x, offset.x), LagAfter(lag_.y, offset.y)};
  // Otherwise `AdvanceMove` would go on setting the lag from the earlier jump.
  jumpLeft_ = 0;
}

void Game_Character::BeginJump(const Game_Map& map, Point offset) {
  BeginStep(map, offset);
  // Taken after the step, so it covers the whole way, including lag left from an earlier move.
  jumpLag_ = lag_;
  const int distance = std::max(std::abs(offset.x), std::abs(offset.y));
  // A jump of four tiles is 8 half tiles and takes 16 + 2 * 8 = 32 frames; from 16 half tiles on
  // it takes 48.
  jumpLeft_ = jumpFrames_ = std::min(kShortestJumpFrames + 2 * distance, kLongestJumpFrames);
}

void Game_Character::ForceRoute(MoveRoute route) {
  forcedRoute = RouteProgress{std::move(route)};
  pauseFrames = 0;
}

void Game_Character::Advance(Point diagonalSpeedPercent) {
  // Asked before the move, so the frame that uses up the lag still counts as walking and does not
  // shorten a pause.
  const bool moved = IsMoving();
  if (moved) {
    AdvanceMove(diagonalSpeedPercent);
  } else {
    pauseFrames = CountDown(pauseFrames);
  }
  AdvanceAnimation(moved);
  AdvanceEffects();
}

void Game_Character::AdvanceMove(Point diagonalSpeedPercent) {
  if (jumpLeft_ > 0) {
    jumpLeft_ = CountDown(jumpLeft_);
    // Worked out from the full way each time, so rounding does not add up and the lag is exactly 0
    // when the jump ends.
    lag_ = {jumpLag_.x * jumpLeft_ / jumpFrames_, jumpLag_.y * jumpLeft_ / jumpFrames_};
    return;
  }
  const int frames = kFramesPerTile[std::clamp(speed, 0, kFastestLevel)];
  // Speed 3 at normal pace with a divisor of 1 gives 2 * 192 / 16 = 24 units a frame, and so 16
  // frames for a tile.
  const int units = 2 * kUnitsPerHalfTile * pace * FrameDivisor() / (frames * BasicData::kNormalPace);
  const Point percent = lag_.x != 0 && lag_.y != 0 ? diagonalSpeedPercent : Point{100, 100};
  lag_ = {TowardZero(lag_.x, Scaled(units, percent.x)), TowardZero(lag_.y, Scaled(units, percent.y))};
}

// The patterns swing from the middle to the last, to the first and back.
void Game_Character::AdvanceAnimation(bool moved) {
  // For two frames after the last move the character still counts as walking, so a short gap
  // between steps does not reset its stride.
  framesLookingWalking_ = moved ? 3 : std::max(framesLookingWalking_ - 1, 0);
  const bool animates = framesLookingWalking_ > 0 ? Has(kAnimatesWalking) || Has(kAnimatesStanding)
                                                  : Has(kAnimatesStanding) || sheetType == SheetType::kIdlingAndWalking;
  if (!animates) {
    animationClock_ = 0;
    pattern = restPattern;
    return;
  }
  const int patternFrames = kFramesPerPattern[std::clamp(animationSpeed, 0, kFastestLevel)];
  const int last = patternCount - 1;
  // One pattern ahead, so that even a single step shows a stride.
  const int phase = (restPattern + 1 + animationClock_ / patternFrames) % (2 * last);
  // With three patterns and rest pattern 1, `phase` runs 2, 3, 0, 1 and gives the patterns 2, 1,
  // 0, 1.
  pattern = last - std::abs(last - phase);
  // Wraps after one full swing. The longest, five patterns of 24 frames, takes 2 * 4 * 24 = 192,
  // within the 255 that `VisitLooks` allows.
  animationClock_ = (animationClock_ + FrameDivisor()) % (2 * last * patternFrames);
}

void Game_Character::AdvanceEffects() {
  opacityFade.framesLeft = CountDown(opacityFade.framesLeft);
  flash.framesLeft = CountDown(flash.framesLeft);
  if (pulse.totalFrames > 0) {
    // Fading out and in takes both halves: 60 frames give a counter from 0 to 119.
    const std::int64_t period =
        std::int64_t{pulse.totalFrames} * (pulse.mode == ColorPulse::Mode::kFadeOutAndIn ? 2 : 1);
    pulse.counter = static_cast<int>((std::int64_t{pulse.counter} + FrameDivisor()) % period);
  }
}

// A parabola whose top is half a tile for the shortest jump.
int Game_Character::GetJumpHeight() const {
  if (jumpLeft_ == 0) return height;
  // With 8 of 16 frames left this adds 2 * 8 * 8 / (16 * 16), half a tile. The longest jump rises
  // to one and a half.
  return height + 2 * ChipSize() * jumpLeft_ * (jumpFrames_ - jumpLeft_) / (jumpFrames_ * kShortestJumpFrames);
}

Point Game_Character::GetFinePosition() const {
  const auto fine = [](int halfTiles, int lag) {
    // The unit is a quarter pixel: with a chip size of 32, a half tile is 64 units or 16 pixels.
    return (halfTiles * kUnitsPerHalfTile + lag) * 2 * ChipSize() / kUnitsPerHalfTile;
  };
  return {fine(position.x, lag_.x), fine(position.y, lag_.y)};
}

Point Game_Character::ScreenGroundPoint(const Game_Map& map) const {
  const Point fine = GetFinePosition();
  const int half = ChipSize() / 2;
  const Point middle = map.ToScreen({fine.x / 4 + half, fine.y / 4 + half});
  // The point lies in the middle of the tile's lower edge, hence the second half tile, added once
  // the middle is in screen coordinates.
  return {middle.x + pixelOffset.x, middle.y + half + pixelOffset.y};
}

int Game_Character::GetScreenX(const Game_Map& map) const { return ScreenGroundPoint(map).x; }

int Game_Character::GetScreenGroundY(const Game_Map& map) const { return ScreenGroundPoint(map).y; }

int Game_Character::GetScreenY(const Game_Map& map) const { return GetScreenGroundY(map) - GetJumpHeight(); }

void Game_Character::VisitMotion(SaveBuffer& buffer) {
  buffer(position, direction, stepSize, fourWayMovement, speed, pace, options, forcedRoute, pauseFrames);
  buffer(lag_, jumpLag_, jumpLeft_, jumpFrames_);
  buffer.Require(DirectionFromKeypad(std::to_underlying(direction)) != Direction::kNone);
  for (int* halfTiles : {&position.x, &position.y}) buffer.Limit(*halfTiles, 0, kLongestMove);
  for (int* lag : {&lag_.x, &lag_.y, &jumpLag_.x, &jumpLag_.y}) buffer.Limit(*lag, -kLongestLag, kLongestLag);
  buffer.Limit(stepSize, 1, 2);
  buffer.Limit(pace, BasicData::kNormalPace, 255);
  // Must come before `jumpLeft_`, whose upper bound it is. `speed` needs no limit here because
  // `AdvanceMove` clamps it.
  buffer.Limit(jumpFrames_, 0, kLongestJumpFrames);
  buffer.Limit(jumpLeft_, 0, jumpFrames_);
}

void Game_Character::VisitLooks(SaveBuffer& buffer) {
  buffer(graphic, tileGraphic, eightDirections, patternCount, pattern, restPattern, animationSpeed, forcedCell);
  buffer(opacity, blend, shadow, height, pixelOffset, maskMode, overlays, framesLookingWalking_, animationClock_);
  sheetType = SheetTypeOf(graphic);
  buffer.Require(overlays.size() <= kMaxOverlays);
  buffer.Limit(tileGraphic, kNoTileGraphic, kAutoTileUnit - 1);
  // Comes before the two columns, whose bound depends on it. With at least 3 patterns the swing in
  // `AdvanceAnimation` cannot have length 0, which would divide by zero.
  buffer.Limit(patternCount, 3, 5);
  for (int* column : {&pattern, &restPattern}) buffer.Limit(*column, 0, patternCount - 1);
  for (int* byte : {&opacity, &shadow, &framesLookingWalking_, &animationClock_}) buffer.Limit(*byte, 0, 255);
  for (int* pixels : {&height, &pixelOffset.x, &pixelOffset.y})
    buffer.Limit(*pixels, -kMaxPixelOffset, kMaxPixelOffset);
}

void Game_Character::VisitEffects(SaveBuffer& buffer) {
  buffer(opacityFade.target, opacityFade.start, flash.color, pulse.color, pulse.mode);
  for (int* offset : {&opacityFade.target, &opacityFade.start}) buffer.Limit(*offset, -255, 255);
  for (int* frames : {&opacityFade.framesLeft, &opacityFade.totalFrames, &flash.framesLeft, &flash.totalFrames,
                      &pulse.totalFrames, &pulse.counter}) {
    buffer(*frames);
    // 0 is allowed for the totals too; `AdvanceEffects` leaves a pulse of 0 frames alone.
    buffer.Limit(*frames, 0, kLongestEffectFrames);
  }
}

void Visit(SaveBuffer& buffer, RouteProgress& progress) {
  buffer(progress.route, progress.next);
  buffer.Require(progress.next >= 0);
}

// The id is not saved: whoever holds a character knows it.
void Visit(SaveBuffer& buffer, Game_Character& character) {
  character.VisitMotion(buffer);
  character.VisitLooks(buffer);
  character.VisitEffects(buffer);
}

}  // namespace kest
