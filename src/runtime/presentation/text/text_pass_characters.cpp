// How a pass sets characters, alone or as the base of ruby: a small reading written above them.
#include <algorithm>
#include <string>
#include <vector>

#include "media/graphics/screen.h"
#include "runtime/presentation/text/text_pass.h"
#include "runtime/support/errors.h"
#include "runtime/support/text_chunks.h"

namespace kest {
namespace {

constexpr int kRubyColor = 13;
constexpr int kEdgedSpaceExtra = 2;  // A space has no edge of its own to widen it.

// Hardware drawing takes glyphs from a texture, which a large font may be too large for.
bool CanShowGlyphs(int font) { return !varur::IsHardwareDrawingActive() || varur::GetFontUsesTextureCache(font) == 1; }

std::vector<std::string_view> SplitIntoCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (; !text.empty(); text.remove_prefix(characters.back().size())) {
    characters.push_back(text.substr(0, LeadingCharacterSize(text)));
  }
  return characters;
}

}  // namespace

int TextPass::Font(int size) const {
  return context_.fonts.EnsureFont({.faceSlot = style_.faceSlot,
                                    .pixelSize = std::max(ToPenUnits(size), 1),
                                    .thickness = context_.screen.textFontThickness,
                                    .edgeWidth = style_.edgeWidth,
                                    .antialiased = style_.antialiased});
}

void TextPass::PutCharacter(std::string_view character) {
  MovePen(SetCharacter(character), 0);
  RecordLineExtents();
}

// Returns how far the pen is to move.
int TextPass::SetCharacter(std::string_view character) {
  lineHeight_ = std::max(lineHeight_, style_.size);
  anythingSet_ = true;
  const int font = Font(style_.size);
  const int width = varur::MeasureTextWidthWithFont(character, font);
  if (Drawing() && !DrawCharacter(character, font)) return 0;

  const int extra = style_.edgeWidth > 0 && character == " " ? kEdgedSpaceExtra : 0;
  const int halfWidths = character.size() > 1 ? 2 : 1;
  const int narrowing = unitFactor_ * halfWidths * context_.data.basic.letterNarrowing / 4;
  return width + extra - ToPenUnits(style_.letterSpacing) - narrowing;
}

// False when the character cannot be shown at all.
bool TextPass::DrawCharacter(std::string_view character, int font) {
  const int drop = lineHeight_ - style_.size;
  if (!canvas_->MayShow({{pen_.x, pen_.y + drop}, LineShift()}, {style_.size, style_.size})) return true;

  if (!CanShowGlyphs(font)) {
    if (!std::exchange(object_.reported_.uncachedGlyph, true)) {
      ShowErrorWindow(FormatMessageText(
          "次の文字がキャッシュできませんでした。サイズを小さくしてください =>　文字「%s」 フォントサイズ %d",
          character, style_.size));
    }
    return false;
  }
  Paint({pen_.x, pen_.y + drop * baselineFactor_ / 2}, character, font, style_.color);
  return true;
}

void TextPass::Paint(varur::Point pen, std::string_view characters, int font, int color) {
  const varur::TextStyle look{
      .color = object_.GetPaletteColor(color), .font = font, .edgeColor = object_.GetPaletteColor(style_.edgeColor)};
  const TextShadow shadow{style_.shadowOffset, object_.GetPaletteColor(style_.shadowColor)};
  if (canvas_->DrawCharacters({pen, LineShift()}, characters, look, shadow)) return;
  if (!std::exchange(object_.reported_.failedDraw, true)) ShowErrorWindow("Can't Draw Message.", text_, characters);
}

// In newer games the base is revealed like other text and the reading costs no time; in older ones both come at once.
void TextPass::PutRuby() {
  constexpr int kHeadStart = 3;  // In bytes.
  const bool revealedByLetter = context_.DataVersion() >= kVersionWithRevealedRuby;
  if (revealedByLetter) reveal_.hiddenBytes += kHeadStart;
  lineHeight_ = std::max(lineHeight_, style_.size);
  RecordLineExtents();

  const Style outside = style_;
  const int startX = pen_.x;
  const int startCursor = cursor_;
  stopped_ = !PutRubyBase();
  if (stopped_) return;
  const int baseBytes = cursor_ - startCursor;
  style_.color = outside.color;
  style_.size = outside.size;

  const std::string_view reading = TakeThroughBracket();
  if (Drawing()) DrawReading(CompiledTextToPlain(reading), startX);
  if (revealedByLetter) {
    reveal_.hiddenBytes += static_cast<int>(reading.size()) + 1;
  } else {
    if (Drawing()) reveal_.progress = std::max<double>(reveal_.progress, cursor_ - baseBytes);
    reveal_.hiddenBytes -= baseBytes;
  }
  anythingSet_ = true;
  RecordLineExtents();
}

// Up to and including the ",". False when some of it is not revealed yet.
bool TextPass::PutRubyBase() {
  const bool revealedByLetter = Drawing() && context_.DataVersion() >= kVersionWithRevealedRuby;
  while (!AtEnd()) {
    std::string_view character = TakeCharacter();
    if (character == ",") break;
    if (revealedByLetter && !style_.instant && cursor_ >= reveal_.RevealedBytes()) return false;

    if (character[0] == kChunkMark) {
      const CompiledCode code = TakeRestOfCode();
      ApplyStyle(code);
      if (code.code != TextCode::kBackslash) continue;
    }
    if (character[0] == kChunkMark || character[0] == '\0') character = "\\";
    MovePen(std::max(SetCharacter(character), 0), 0);
  }
  return true;
}

// A reading that is shorter than its base is spread over it.
void TextPass::DrawReading(std::string_view reading, int baseStart) {
  const int font = Font(object_.rubySize_);
  const int y = pen_.y + lineHeight_ - style_.size - ToPenUnits(object_.rubySize_);
  const int baseWidth = pen_.x - baseStart;
  const int width = varur::MeasureTextWidthWithFont(reading, font);
  if (width > baseWidth) return Paint({(baseStart + pen_.x) / 2 - width / 2, y}, reading, font, kRubyColor);

  const std::vector<std::string_view> characters = SplitIntoCharacters(reading);
  const auto count = static_cast<int>(characters.size());
  for (int i = 0; i < count; ++i) {
    // In double precision, so that 7 / 10 of 90 pixels is 62.999... and starts at 62.
    const int slotStart = baseStart + static_cast<int>(static_cast<double>(i) / count * baseWidth);
    const int spare = baseWidth / count - varur::MeasureTextWidthWithFont(characters[i], font);
    Paint({slotStart + spare / 2, y}, characters[i], font, kRubyColor);
  }
}

}  // namespace kest
