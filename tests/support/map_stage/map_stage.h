// A built game on a software screen, with everything that drawing its map needs.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/presentation/map/map_draw_context.h"
#include "runtime/presentation/map/tilemap_renderer.h"
#include "support/drawing/drawing.h"
#include "support/game_builder/test_world.h"
#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace test {

// Writes a PNG file with alpha into "Data/".
void WriteGameImage(const std::string& name, varur::Size size, const PixelFunction& argb);

// Each cell of a numbered image has one colour, which tells its number. The shade tells images apart.
constexpr std::uint32_t CellColor(int cell, int shade = 0x40) { return (cell + 1) << 16 | shade << 8 | 0x80; }
void WriteNumberedImage(const std::string& name, kest::CellCounts counts, varur::Size cell, int shade = 0x40);

class MapStage {
 public:
  // Eight by six chips of 16 pixels.
  static constexpr kest::GameProfile kSmallProfile{.screenWidth = 128, .screenHeight = 96, .chipSize = 16};

  // The map is scrolled to its upper left corner.
  explicit MapStage(const GameBuilder& game, const kest::GameProfile& profile = kSmallProfile);

  // All passes, over a cleared screen.
  void DrawTiles(kest::TilemapRenderer& renderer);

  ScopedProcessState process;
  RunningGraphics library;
  TestWorld play;
  ErrorRecorder errors;
  kest::Game_Map& map = play.world.map;
  kest::ScreenState screen;
  kest::SystemState system;
  kest::GraphicCache graphics;
  kest::TransitionMaskCache masks;
  const kest::MapDrawContext context{map, play.data, screen, system, graphics, masks};
};

}  // namespace test
