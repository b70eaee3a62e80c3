// Anyone who stands on the map: the player, a follower or an event.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/base/geometry.h"
#include "runtime/data/basic_data.h"
#include "runtime/data/direction.h"
#include "runtime/data/map_data.h"
#include "runtime/data/move_route.h"
#include "runtime/data/save_buffer.h"

namespace kest {

class Game_Map;

// Events have their own ids, from 0. The followers count down from the first.
inline constexpr int kPlayerId = -2;
inline constexpr int kFirstFollowerId = -3;

// What a character sheet holds for each direction.
enum class SheetType : std::int8_t {
  kSingleImage = -1,    // "name.single.png"
  kWalking,             // any other name
  kStandingAndWalking,  // "name.stand.png": one cell, then the walking patterns
  kIdlingAndWalking,    // "name.idle.png": two sets of patterns
};

SheetType SheetTypeOf(std::string_view file);

// Frames in the records below are counted at 60 a second.

// Added to the opacity; runs from `start` to `target`.
struct OpacityFade {
  int target = 0;
  int start = 0;
  int framesLeft = 0;
  int totalFrames = 0;
};

// Colours are percentages, 100 being neutral: red in bits 16 to 23, green in 8 to 15, blue in 0 to 7.
inline constexpr int kNeutralEffectColor = 0x646464;

struct ColorFlash {
  int color = kNeutralEffectColor;
  int framesLeft = 0;
  int totalFrames = 0;
};

struct ColorPulse {
  // The counter runs to twice the length and to once the length, respectively.
  enum class Mode : std::uint8_t { kFadeOutAndIn, kFadeOutAndRestart };

  int color = kNeutralEffectColor;
  int totalFrames = 0;  // 0 is off.
  int counter = 0;
  Mode mode = Mode::kFadeOutAndIn;
};

// A route and how far it has got.
struct RouteProgress {
  MoveRoute route;
  int next = 0;
};

void Visit(SaveBuffer& buffer, RouteProgress& progress);

// A character covers two by two half tiles. A step changes `position` at once; what is drawn then catches up.
class Game_Character {
 public:
  static constexpr int kMaxOverlays = 5;
  static constexpr int kMaxPixelOffset = 100'000;  // Also of the height.

  Game_Character() = default;
  Game_Character(int characterId, const BasicData& basic);

  bool Has(CharacterOption option) const { return (options & option) != 0; }
  // Whether others bump into it: it can be seen and does not pass through things.
  bool IsSolid() const { return !Has(kPassesThrough) && (!graphic.empty() || tileGraphic != kNoTileGraphic); }
  void SetGraphicFile(std::string file);
  void SetOverlay(int index, std::string file);
  // A sheet of four directions shows a diagonal as one of its two parts. Facing respects a fixed direction.
  void Turn(Direction toward);
  void Face(Direction toward);

  // Places the character, at rest. A place outside the map is reported and moved inside.
  void MoveTo(const Game_Map& map, Point halfTiles);
  // These two begin a move by `offset` half tiles, whatever is in the way.
  void BeginStep(const Game_Map& map, Point offset);
  void BeginJump(const Game_Map& map, Point offset);

  // The route takes the place of the character's own movement until it ends.
  void ForceRoute(MoveRoute route);
  bool IsFollowingForcedRoute() const { return forcedRoute.has_value(); }

  // One frame of the step, the jump, the walking animation and the effects.
  void Advance(Point diagonalSpeedPercent = {100, 100});

  bool IsBetweenPlaces() const { return lag_ != Point{}; }
  bool IsMoving() const { return IsBetweenPlaces() || jumpLeft_ > 0; }
  // Whether the sprite shows the walking patterns. It outlasts a step by two frames, to bridge the gap to the next.
  bool LooksWalking() const { return IsMoving() || framesLookingWalking_ > 0 || Has(kAnimatesStanding); }
  // In pixels above the ground.
  int GetJumpHeight() const;
  // Of the upper left corner as it is drawn, in quarter pixels.
  Point GetFinePosition() const;

  // In game pixels, before the map's zoom and pixel offset: the middle of the feet, where they are and where they
  // would be on the ground. On a looping map, the place nearest to the view.
  int GetScreenX(const Game_Map& map) const;
  int GetScreenY(const Game_Map& map) const;
  int GetScreenGroundY(const Game_Map& map) const;

  friend void Visit(SaveBuffer& buffer, Game_Character& character);

  int id = 0;
  Point position;  // Of the upper left corner, in half tiles.
  Direction direction = Direction::kDown;
  int stepSize = 1;  // In half tiles.
  bool fourWayMovement = false;
  int speed = kNormalLevel;
  int pace = BasicData::kNormalPace;
  std::uint8_t options = kAnimatesWalking;  // CharacterOption bits.
  std::optional<RouteProgress> forcedRoute;
  int pauseFrames = 0;  // Until the next command of a route.

  std::string graphic;
  SheetType sheetType = SheetType::kWalking;
  int tileGraphic = kNoTileGraphic;
  bool eightDirections = false;
  int patternCount = 3;
  int pattern = 1;
  int restPattern = 1;
  int animationSpeed = kNormalLevel;
  int forcedCell = 0;  // Above 0, the cell to draw.
  int opacity = 255;
  BlendKind blend = BlendKind::kNormal;
  int shadow = 0;  // A row of the system database, or kNoShadow.
  int height = 0;  // In pixels.
  Point pixelOffset;
  int maskMode = 0;  // 0 draws without the mask screen, 1 through it; any other value leaves it as it is.
  std::vector<std::string> overlays;
  OpacityFade opacityFade;
  ColorFlash flash;
  ColorPulse pulse;

  // These two are the sprite's to write, and are not saved.
  bool overlaysChanged = true;
  varur::Size cellSize;

 private:
  Point ScreenGroundPoint(const Game_Map& map) const;
  void AdvanceMove(Point diagonalSpeedPercent);
  void AdvanceAnimation(bool moved);
  void AdvanceEffects();
  void VisitMotion(SaveBuffer& buffer);
  void VisitLooks(SaveBuffer& buffer);
  void VisitEffects(SaveBuffer& buffer);

  Point lag_;  // From `position` to what is drawn, in fractions of a half tile.
  Point jumpLag_;
  int jumpLeft_ = 0;
  int jumpFrames_ = 0;
  int framesLookingWalking_ = 0;
  int animationClock_ = 0;
};

}  // namespace kest
