// One walk over a TextObject's text. Layout and drawing share it, so what is drawn is always what was measured.
//
// The pen moves in the pixels of the fonts, which `unitFactor_` / 2 turns sizes and game pixels into.
#pragma once

#include <optional>
#include <string_view>

#include "media/graphics/draw_settings.h"
#include "runtime/presentation/text/text_canvas.h"
#include "runtime/presentation/text/text_codes.h"
#include "runtime/presentation/text/text_context.h"
#include "runtime/presentation/text/text_object.h"

namespace kest {

class TextPass {
 public:
  // Fills the object's lines. Nothing waits.
  static void Layout(TextObject& object, const TextContext& context);
  static void Draw(TextObject& object, const TextContext& context, const TextTransform& transform);

 private:
  enum class Alignment { kLeft, kCenter, kRight };
  enum class Sampling { kAsItIs, kNearest };

  static constexpr int kBlack = -1;  // As a palette index.

  // Data versions that changed how text is set.
  static constexpr int kVersionWithScaledBaseline = 203;
  static constexpr int kVersionWithOpeningBlankLines = 203;
  static constexpr int kVersionWithFreshHeightAfterJump = 220;
  static constexpr int kVersionWithRevealedRuby = 230;
  static constexpr int kVersionWithTurnedText = 230;

  // What codes set for the text that follows them.
  struct Style {
    int size = 0;
    int faceSlot = 0;
    int edgeWidth = 0;
    bool antialiased = false;
    int color = 0;
    int edgeColor = kBlack;
    int shadowColor = kBlack;
    int shadowOffset = 0;
    Alignment alignment = Alignment::kLeft;
    int letterSpacing = 0;  // Taken away from each advance.
    std::optional<int> lineSpacing{};
    int lineStart = 0;
    int imagePercent = 100;
    bool instant = false;
  };

  TextPass(TextObject& object, const TextContext& context, std::optional<TextCanvas> canvas);

  bool Drawing() const { return canvas_.has_value(); }
  bool AtEnd() const { return cursor_ >= std::ssize(text_); }
  int ToPenUnits(int gamePixels) const { return gamePixels * unitFactor_ / 2; }

  // The walk (text_pass.cpp).
  void Run();
  std::string_view TakeCharacter();
  CompiledCode TakeRestOfCode();
  std::string_view TakeThroughBracket();
  bool Reached();
  void RunCode(const CompiledCode& code);
  void ApplyStyle(const CompiledCode& code);
  void ApplyTiming(const CompiledCode& code);
  void ApplyJump(const CompiledCode& code);
  void SetSize(int requested);

  void MovePen(int dx, int dy);
  void EndLine();
  void RecordLineExtents();
  double LineShift() const;

  // Characters and ruby (text_pass_characters.cpp).
  int Font(int size) const;
  void PutCharacter(std::string_view character);
  int SetCharacter(std::string_view character);
  bool DrawCharacter(std::string_view character, int font);
  void Paint(varur::Point pen, std::string_view characters, int font, int color);
  void PutRuby();
  bool PutRubyBase();
  void DrawReading(std::string_view reading, int baseStart);

  // Icons and images (text_pass_images.cpp).
  void PutIcon(int number, Sampling sampling);
  void PutNamedImage(Sampling sampling);
  const DividedGraphic* LoadNamedImage(const std::string& file);
  void PutImage(const DividedGraphic& image, const varur::Rect& part, Sampling sampling);
  void DrawImage(int graph, varur::Size size, Sampling sampling) const;
  varur::Rect ImageArea(varur::Size size) const;

  TextObject& object_;
  TextReveal& reveal_;
  const TextContext& context_;
  const std::string_view text_;
  const std::optional<TextCanvas> canvas_;  // Only when drawing.
  const int unitFactor_;
  const int baselineFactor_;  // Like `unitFactor_`, for lowering what is smaller than its line.

  int cursor_ = 0;
  Style style_;
  varur::Point pen_;
  std::size_t lineIndex_ = 0;
  int lineHeight_ = 0;  // Of the tallest thing on the line so far, in game pixels.
  bool lineTakesGap_ = false;
  bool anythingSet_ = false;
  bool stopped_ = false;
};

}  // namespace kest
