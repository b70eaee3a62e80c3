// The distant view behind the map or the fog over it: one image that drifts, shifts against the map's scroll and wraps
// round its own edges.
#pragma once

#include <string>

#include "runtime/presentation/map/map_draw_context.h"

namespace kest {

enum class BackdropKind { kDistantView, kFog };

class Backdrop {
 public:
  explicit Backdrop(BackdropKind kind) : kind_(kind) {}

  // By the number in the screen state. Drawing does this by itself once the number has changed.
  void Load(const MapDrawContext& context);
  // Once a frame.
  void UpdateScroll(const MapDrawContext& context);
  void Draw(const MapDrawContext& context);

  // Where the image's upper left corner stands, in eighths of a pixel.
  Point Offset() const { return offset_; }

 private:
  bool IsFog() const { return kind_ == BackdropKind::kFog; }
  BackdropSettings& Settings(const MapDrawContext& context) const;
  // Null while nothing is shown.
  const DividedGraphic* Image(const MapDrawContext& context) const;

  void LoadFromText(const MapDrawContext& context);
  void ReportIfSmall(varur::Size image, const std::string& name) const;
  void SetBlend(const ScreenState& screen) const;

  BackdropKind kind_;
  int loadedNumber_ = BackdropSettings::kNone;
  GraphicId image_;
  Point drift_;  // In eighths of a pixel too, within one image.
  Point offset_;
};

}  // namespace kest
