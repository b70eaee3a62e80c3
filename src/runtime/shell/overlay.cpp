#include "runtime/shell/overlay.h"

#include "media/font/default_font.h"
#include "media/font/draw_text.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph_load.h"
#include "runtime/catalogue/messages.h"
#include "runtime/interpreter/game.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_encoding.h"

namespace kest::overlay {
namespace {

using namespace varur;

ColorCode CodeOf(Rgb color) { return MakeScreenColorCode(color.red, color.green, color.blue); }

void DrawRectangle(const Rect& area, Rgb color, int opacity, bool fill) {
  SetBlendModeAndParam(opacity == kOpaque ? BlendMode::kNone : BlendMode::kAlpha, opacity);
  DrawRectangleShape(area, CodeOf(color), fill);
  SetBlendModeAndParam(BlendMode::kNone, kOpaque);
}

}  // namespace

void Begin(const Game& game) {
  game.masks.SelectMasking(0);
  SetBlendModeAndParam(BlendMode::kNone, kOpaque);
  SetBrightnessColor(255, 255, 255);
}

void UseSmallFont() {
  SetDefaultFontSettings(Utf8ToWide(GetMessageText("Meiryo")),
                         {.size = 11, .thickness = 5, .type = FontType::kAntialiasing});
}

void RestoreFontSize(const Game& game) { SetDefaultFontSize(game.screen.basicFontSize); }

void Fill(const Rect& area, Rgb color, int opacity) { DrawRectangle(area, color, opacity, true); }

void Outline(const Rect& area, Rgb color, int opacity) { DrawRectangle(area, color, opacity, false); }

void Write(Point at, std::string_view text, Rgb color) {
  // A list may run on for thousands of lines below the screen.
  if (at.y < ScreenHeight()) DrawTextDefaultFont(at, text, CodeOf(color));
}

OwnedHandle Snapshot() {
  OwnedHandle graph(CreateDrawableScreenGraph(ScreenRect().Extent(), false));
  if (CopyDrawTargetRectToGraph(ScreenRect(), graph.Get()) < 0) graph.Reset();
  return graph;
}

}  // namespace kest::overlay
