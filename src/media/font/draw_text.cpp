#include "media/font/draw_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "media/base/log.h"
#include "media/font/font_state.h"
#include "media/font/graph_text.h"
#include "media/font/software_text.h"
#include "media/graphics/draw_frame.h"
#include "media/text/char_code.h"
#include "media/text/convert.h"
#include "media/text/format.h"

namespace varur {
namespace {

constexpr std::size_t kMaxFormattedBytes = 2047;

bool IsEmpty(std::u16string_view text) { return text.empty() || text.front() == 0; }

// Its glyphs can be neither cached nor drawn until the device is back: drawing then draws nothing, measuring fails.
bool LacksDevice(FontHandle& font) { return font.Cache().Texture() && !GetDrawState().backend->IsDeviceCreated(); }

Rgba UnderBrightColor(ColorCode code) {
  const Rgba color = SplitScreenColorCode(code);
  const Rgba bright = GetBrightnessColor();
  return {color.red * bright.red / 255, color.green * bright.green / 255, color.blue * bright.blue / 255};
}

// All that the text may touch.
Rect TextArea(const TextLayout& layout, const TextPlacement& placement) {
  if (placement.rotation || layout.Font().HasImageGlyphs()) return GetDrawState().clip;
  const auto [x, y] = placement.Scale();
  const LineVector size = layout.Measure();
  const PointF reach = placement.IsVertical()
                           ? PointF{static_cast<float>(-size.across * x), static_cast<float>(size.along * y)}
                           : PointF{static_cast<float>(size.along * x), static_cast<float>(size.across * y)};
  // The runtime draws character by character, and must not pay for a masked copy of the screen each time.
  const double overhang = layout.Font().Face().metrics.cellWidth * std::max({std::abs(x), std::abs(y), 1.0});
  return AreaAround({placement.at, placement.at + reach}, static_cast<float>(overhang));
}

// What a run of a text holds: glyphs in memory, then image glyphs.
struct RunKinds {
  bool cells = false;
  bool images = false;
};

// Calls `draw(const TextLayout& run, RunKinds)` for each run of glyphs in memory with the image glyphs that follow
// them. Drawn run by run, each glyph lies over those before it, as on a texture.
void ForEachRun(const TextLayout& layout, auto draw) {
  std::size_t first = 0;
  std::size_t placed = 0;
  RunKinds kinds;
  layout.Walk({1, 1}, [&](const Glyph& glyph, LineVector) {
    if (!glyph.IsImage() && kinds.images) {
      draw(layout.Only({first, placed}), kinds);
      first = placed;
      kinds = {};
    }
    (glyph.IsImage() ? kinds.images : kinds.cells) = true;
    ++placed;
  });
  if (first < placed) draw(layout.Only({first, placed}), kinds);
}

// Glyphs in memory are written into the software target, or go to a device through the text sheet; image glyphs are
// drawn as graphs. False when the text sheet could not be made.
bool DrawMemoryText(const TextLayout& run, const TextPlacement& placement, const TextColors& colors, RunKinds kinds) {
  const bool hardware = GetDrawState().backend != nullptr;
  if (!hardware && kinds.cells) DrawTextSoftware(run, placement, colors);
  return (!hardware && !kinds.images) || DrawGraphGlyphs(run, placement, colors);
}

int DrawTextCore(TextPlacement placement, std::u16string_view text, const TextStyle& style) {
  if (IsEmpty(text) || !ReadyToDraw()) return 0;
  FontHandle* const font = GetFontHandleObject(style.font);
  if (!font) return AddLogTextFail(u"フォントハンドル値が異常です\n");
  if (LacksDevice(*font)) return 0;
  font->Cache().EnsureTexture();

  placement.direction = style.direction;
  const TextLayout layout(*font, text);
  const TextColors colors{UnderBrightColor(style.color), UnderBrightColor(style.edgeColor)};
  const bool hardware = GetDrawState().backend != nullptr;
  return RunDraw(
      hardware, [&] { return TextArea(layout, placement); },
      [&](Painter&) {
        if (font->Cache().Texture()) return DrawGraphGlyphs(layout, placement, colors) ? 0 : -1;
        if (!font->HasImageGlyphs()) return DrawMemoryText(layout, placement, colors, {.cells = true}) ? 0 : -1;
        bool drawn = true;
        ForEachRun(layout, [&](const TextLayout& run, RunKinds kinds) {
          drawn = DrawMemoryText(run, placement, colors, kinds) && drawn;
        });
        return drawn ? 0 : -1;
      });
}

// Calls `use(std::u16string_view)` with the text as the font reads it.
int WithWideText(std::string_view text, int font, auto use) {
  const std::optional<CharCodeFormat> code = FontReadsIn(font);
  return code ? use(ToUtf16(text, *code)) : -1;
}

// A length of 0 takes the text up to its first zero unit.
std::u16string_view Measured(std::u16string_view text, int length, int maxLength) {
  if (length > 0) return text.substr(0, static_cast<std::size_t>(length));
  text = text.substr(0, std::min(text.find(u'\0'), text.size()));
  return maxLength < 0 ? text : text.substr(0, static_cast<std::size_t>(maxLength));
}

int MeasureWidth(int font, std::optional<double> scale, std::u16string_view text, int length, int maxLength,
                 TextDirection direction) {
  FontHandle* const record = GetFontHandleObject(font);
  if (!record || LacksDevice(*record)) return -1;
  // Only the glyphs of a texture are laid out at a scale; those in memory are stretched as one picture.
  if (scale && !record->Cache().Texture()) return -1;
  const double rate = scale.value_or(1);
  // Along vertical lines the vertical rate applies, which measuring leaves at 1.
  const double along = direction == TextDirection::kVertical ? 1 : rate;
  return TruncateToInt(TextLayout(*record, Measured(text, length, maxLength)).Measure({along, 1}).along);
}

}  // namespace

int DrawTextWithFontW(Point at, std::u16string_view text, const TextStyle& style) {
  return DrawTextCore({.at = ToFloat(at)}, text, style);
}

int DrawScaledTextWithFontW(Point at, TextScale scale, std::u16string_view text, const TextStyle& style) {
  return DrawTextCore({.at = ToFloat(at), .scale = scale}, text, style);
}

int DrawScaledTextWithFontWF(PointF at, TextScale scale, std::u16string_view text, const TextStyle& style) {
  return DrawTextCore({.at = at, .wholePixels = false, .scale = scale}, text, style);
}

int DrawRotatedTextWithFontW(Point at, TextScale scale, TextRotation rotation, std::u16string_view text,
                             const TextStyle& style) {
  return DrawTextCore({.at = ToFloat(at), .scale = scale, .rotation = rotation}, text, style);
}

int DrawTextWithFont(Point at, std::string_view text, const TextStyle& style) {
  return WithWideText(text, style.font, [&](std::u16string_view wide) { return DrawTextWithFontW(at, wide, style); });
}

int DrawScaledTextWithFontF(PointF at, TextScale scale, std::string_view text, const TextStyle& style) {
  return WithWideText(text, style.font,
                      [&](std::u16string_view wide) { return DrawScaledTextWithFontWF(at, scale, wide, style); });
}

int DrawRotatedTextWithFont(Point at, TextScale scale, TextRotation rotation, std::string_view text,
                            const TextStyle& style) {
  return WithWideText(text, style.font, [&](std::u16string_view wide) {
    return DrawRotatedTextWithFontW(at, scale, rotation, wide, style);
  });
}

int DrawTextFormattedList(Point at, ColorCode color, std::string_view format,
                          std::span<const FormatArgument> arguments) {
  // The text comes out in the default font's code, in which it is then read.
  const std::optional<CharCodeFormat> code = FontReadsIn(kDefaultFont);
  if (!code) return -1;
  std::string text = FromUtf16(FormatList(ToUtf16(format, *code), arguments), *code);
  if (text.size() > kMaxFormattedBytes) text.resize(kMaxFormattedBytes);
  return DrawTextWithFont(at, text, {.color = color});
}

int MeasureTextWidthWithFontW(std::u16string_view text, int length, int maxLength, int font, TextDirection direction) {
  return MeasureWidth(font, std::nullopt, text, length, maxLength, direction);
}

int MeasureScaledTextWidthW(double scale, std::u16string_view text, int length, int maxLength, int font,
                            TextDirection direction) {
  return MeasureWidth(font, scale, text, length, maxLength, direction);
}

int MeasureTextWidthWithFont(std::string_view text, int length, int font, TextDirection direction) {
  const std::optional<CharCodeFormat> code = FontReadsIn(font);
  if (!code) return -1;
  // The units counted here stay the limit in wide text.
  int maxLength = -1;
  if (length >= 0) {
    const std::size_t unit = std::max(GetCodeUnitSize(*code), 1);
    const std::size_t units = std::min(text.size() / unit, static_cast<std::size_t>(length));
    text = text.substr(0, units * unit);
    maxLength = static_cast<int>(units);
  }
  return MeasureTextWidthWithFontW(ToUtf16(text, *code), 0, maxLength, font, direction);
}

}  // namespace varur
