// Puts cells on the screen where a character stands, with its opacity and blend kind and under the map's zoom.
#pragma once

#include "media/graphics/draw_settings.h"
#include "runtime/presentation/map/projection.h"
#include "runtime/presentation/screen/screen_state.h"
#include "runtime/world/character.h"

namespace kest {

class SpritePainter {
 public:
  // `offsetY` moves it after the zoom.
  SpritePainter(const Game_Character& character, const Game_Map& map, int offsetY);

  bool IsVisible(varur::Size cell) const;

  // It shrinks as the character jumps.
  void DrawShadow(int graph, varur::Size cell) const;
  void DrawCell(int graph, varur::Size cell) const;

  // A colour effect takes two coats, because the draw brightness can only dim: the first has the negative channels of
  // `offset`, and the second adds the positive ones.
  void BeginDimmedCoat(Rgb offset) const;
  void BeginAddedCoat(Rgb offset);

 private:
  void DrawPart(int graph, const varur::Rect& source, const varur::Rect& target, varur::Blend blend) const;

  MapProjection projection_;
  Point feet_;  // These two are zoomed, in game pixels.
  int groundY_;
  int offsetY_;
  int jumpHeight_;
  int opacity_;
  bool halfBody_;
  varur::Blend blend_;  // Of a half body, for the part in the bush.
  varur::Blend upperBlend_;
};

}  // namespace kest
