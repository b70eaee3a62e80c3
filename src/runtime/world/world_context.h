// What the world needs of the rest of the game while it runs.
#pragma once

#include <string>

#include "media/base/geometry.h"
#include "runtime/data/game_data.h"
#include "runtime/data/map_data.h"

namespace kest {

struct InterpreterFrame;
struct World;

// System values that bear on movement.
struct MovementSettings {
  int followerSpacing = 2;               // In steps.
  Point diagonalSpeedPercent{100, 100};  // Of events.
  Point playerCenterOffset{};            // Of the player from the middle of the screen, in pixels.
};

// The interpreter implements this.
class WorldHost {
 public:
  enum class SoundChannel { kMusic, kBackgroundSound };

  virtual ~WorldHost() = default;

  // Runs the frame's commands until one waits, and resets it when they end. It must leave the map and the world in
  // place: a transfer or a load takes effect after the update that called this.
  virtual void RunFrame(InterpreterFrame& frame) = 0;
  virtual void ResetCommandCounter() = 0;

  virtual int GetSystemVariable(int n) = 0;
  virtual void SetSystemVariable(int n, int value) = 0;
  virtual std::string GetSystemString(int n) = 0;
  virtual void SetSystemString(int n, std::string text) = 0;
  virtual MovementSettings GetMovementSettings() = 0;

  // Called when a map is set up; the name is empty for a map without one.
  virtual void ShowDistantView(const std::string& file) = 0;
  virtual void PlayMapSound(SoundChannel channel, const MapSound& sound) = 0;
};

struct WorldContext {
  World& world;
  GameData& data;
  WorldHost& host;
};

}  // namespace kest
