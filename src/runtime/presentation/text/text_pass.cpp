/*
 * Walks a text with a pen, one character or code at a time, and either records how far each line
 * reaches or paints on a canvas. Run takes a character, asks Reached when drawing, and hands codes
 * to RunCode, which passes them on to the methods for style, timing, jumps, ruby and images. Draw
 * relies on the line widths that a Layout has left in the object, since LineShift aligns by them.
 * The waits and the progress of the reveal outlast a pass, while hiddenBytes is counted afresh in
 * each.
 */
#include "runtime/presentation/text/text_pass.h"

#include <algorithm>
#include <utility>

#include "runtime/presentation/text/font_size.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_chunks.h"

namespace kest {
namespace {

using enum TextCode;

constexpr int kPauseFrames = 16;
constexpr int kWidestEdge = 9;
constexpr int kLargestImagePercent = 999;
// The bytes past the second go into hiddenBytes, so a character of three bytes hides one and costs
// the reveal as much as one of two.
constexpr int kCountedBytesPerCharacter = 2;
constexpr int kFullGapTileSize = 32;  // Games with smaller tiles have smaller gaps between lines.
constexpr int kFarthestPen = 1 << 24;

}  // namespace

void TextPass::Layout(TextObject& object, const TextContext& context) { TextPass(object, context, std::nullopt).Run(); }

void TextPass::Draw(TextObject& object, const TextContext& context, const TextTransform& transform) {
  // Pen units have been divided by the magnification through unitFactor_, so the canvas scale has
  // to multiply it back in.
  const int magnification = context.fonts.Magnification();
  const TextCanvas canvas(object.origin, {context.DataVersion() >= kVersionWithTurnedText ? transform.angle : 0,
                                          magnification * transform.scaleX, magnification * transform.scaleY});
  TextPass(object, context, canvas).Run();
}

// The factors are doubled so that a half survives integer division: draw scale 1 with
// magnification 2 gives unitFactor_ 1, and ToPenUnits(24) is 12. baselineFactor_ is worked out
// from unitFactor_, so it must stay declared after it in the class.
TextPass::TextPass(TextObject& object, const TextContext& context, std::optional<TextCanvas> canvas)
    : object_(object),
      reveal_(object.reveal_),
      context_(context),
      text_(object.work_),
      canvas_(canvas),
      unitFactor_(2 * DrawScale() / context.fonts.Magnification()),
      baselineFactor_(context.DataVersion() >= kVersionWithScaledBaseline ? unitFactor_
                                                                          : 2 / context.fonts.Magnification()),
      style_{.size = MapFontSize(context.screen.basicFontSize, context.DataVersion()),
             .antialiased = context.fonts.Antialiased(),
             .shadowOffset = context.screen.textShadow} {}

void TextPass::Run() {
  reveal_.hiddenBytes = 0;
  // Warms the cache, and brings out a starting face that cannot be made even when no character uses it.
  static_cast<void>(Font(style_.size));
  while (!AtEnd() && !stopped_) {
    // A pause stops the walk at the end of its code, before another character is taken.
    if (Drawing() && reveal_.waitFrames > 0 && cursor_ >= reveal_.waitResumePos - 1) return;
    const std::string_view character = TakeCharacter();
    if (Drawing() && !Reached()) return;

    switch (character[0]) {
      case kChunkMark: RunCode(TakeRestOfCode()); break;
      case '\n': EndLine(); break;
      case '\r': break;
      default: PutCharacter(character);
    }
  }
}

std::string_view TextPass::TakeCharacter() {
  const std::string_view character = text_.substr(cursor_, LeadingCharacterSize(text_.substr(cursor_)));
  const auto size = static_cast<int>(character.size());
  cursor_ += size;
  reveal_.hiddenBytes += std::max(size - kCountedBytesPerCharacter, 0);
  return character;
}

// Its mark has been taken as a character.
CompiledCode TextPass::TakeRestOfCode() {
  // The mark is one byte, already behind the cursor. A code of 5 bytes at 20 is entered with the
  // cursor at 21 and left at 25, and all 5 are hidden.
  const CompiledCode code = ReadTextCode(text_.substr(cursor_ - 1));
  cursor_ += static_cast<int>(code.size) - 1;
  reveal_.hiddenBytes += static_cast<int>(code.size);
  return code;
}

// Returns what stands before the "]", or else all the rest.
std::string_view TextPass::TakeThroughBracket() {
  const std::string_view rest = text_.substr(cursor_);
  const std::string_view argument = rest.substr(0, FindInCompiledText(rest, "]"));
  // The 1 steps over the bracket; without a bracket the minimum keeps the cursor from passing the
  // end.
  cursor_ += static_cast<int>(std::min(argument.size() + 1, rest.size()));
  return argument;
}

// Whether the reveal has come to the character just taken.
bool TextPass::Reached() {
  if (style_.instant) reveal_.progress = std::max<double>(reveal_.progress, cursor_ - reveal_.hiddenBytes);
  // A key wait set at 10 lets its own code through, as 10 < 10 is false, and holds back the next
  // character.
  return reveal_.RevealedBytes() >= cursor_ && !(reveal_.waitingForKey && reveal_.keyWaitPos < cursor_);
}

void TextPass::RunCode(const CompiledCode& code) {
  switch (code.code) {
    case kBackslash: return PutCharacter("\\");
    case kRuby: return PutRuby();
    case kIcon: return PutIcon(code.number, Sampling::kAsItIs);
    case kSharpIcon: return PutIcon(code.number, Sampling::kNearest);
    case kImage: return PutNamedImage(Sampling::kAsItIs);
    case kSharpImage: return PutNamedImage(Sampling::kNearest);
    case kMoveX:
    case kMoveY:
    case kSetX:
    case kSetY: return ApplyJump(code);
    // Set here because ApplyTiming returns at once in a layout, and EndLine must move the pen
    // alike in both kinds of pass.
    case kSpeed: anythingSet_ = true; [[fallthrough]];
    case kPause:
    case kWaitForKey:
    case kAutoClose: return ApplyTiming(code);
    default: return ApplyStyle(code);
  }
}

// A number from a save or a variable may be outside the range that the compiler keeps to.
void TextPass::ApplyStyle(const CompiledCode& code) {
  const int n = code.number;
  switch (code.code) {
    case kColor: style_.color = std::min(n, static_cast<int>(object_.palette_.size()) - 1); break;
    case kEdgeColor: style_.edgeColor = n; break;
    case kShadowColor: style_.shadowColor = n; break;
    case kFace: style_.faceSlot = std::clamp(n, 0, FontHandleCache::kTextFaceSlots - 1); break;
    case kSize: SetSize(n); break;
    case kSizeChange: SetSize(style_.size + n); break;
    case kEdgeOn: style_.edgeWidth = 1; break;
    case kEdgeOff: style_.edgeWidth = 0; break;
    case kEdgeWidth: style_.edgeWidth = std::clamp(n, 0, kWidestEdge); break;
    case kAntialiasOn: style_.antialiased = true; break;
    case kAntialiasOff: style_.antialiased = false; break;
    // The minimum of 1 makes the code show a shadow even where the screen's own offset is 0.
    case kShadowOn: style_.shadowOffset = std::max(context_.screen.textShadow, 1); break;
    case kShadowOff: style_.shadowOffset = 0; break;
    case kAlignLeft: style_.alignment = Alignment::kLeft; break;
    case kAlignCenter: style_.alignment = Alignment::kCenter; break;
    case kAlignRight: style_.alignment = Alignment::kRight; break;
    // Replaces the height instead of raising it, but the next character lifts it to at least its
    // own size: 10 before text of size 24 ends as 24.
    case kLineHeight: lineHeight_ = n; break;
    case kLetterSpacing: style_.letterSpacing = n; break;
    case kLineSpacing: style_.lineSpacing = n; break;
    // Takes effect at the next EndLine, which puts the pen there.
    case kLineStart: style_.lineStart = n / context_.fonts.Magnification(); break;
    case kImageSize: style_.imagePercent = std::clamp(n, 0, kLargestImagePercent); break;
    case kInstantOn: style_.instant = true; break;
    case kInstantOff: style_.instant = false; break;
    default: break;
  }
}

// Every frame's pass meets the same waits again, so each remembers where it was.
void TextPass::ApplyTiming(const CompiledCode& code) {
  if (!Drawing()) return;
  if (code.code == kSpeed) {
    const bool ofPictures = code.number == 0 || code.number == kPictureSpeedArgument;
    object_.letterSpeed = std::max(ofPictures ? context_.screen.pictureLetterSpeed : code.number, 1);
  } else if (code.code == kPause && reveal_.waitResumePos < cursor_) {
    // A pause code ending at 10 sets waitResumePos to 11. The next frame's pass finds 11 < 10
    // false and does not start the wait again, while a pause ending at 15 still starts its own.
    reveal_.waitFrames = kPauseFrames;
    reveal_.waitResumePos = cursor_ + 1;
  } else if (code.code == kWaitForKey && reveal_.keyWaitPos < cursor_) {
    reveal_.waitingForKey = true;
    reveal_.keyWaitPos = cursor_;
  } else if (code.code == kAutoClose) {
    reveal_.autoClose = true;
  }
}

void TextPass::ApplyJump(const CompiledCode& code) {
  // Divided by the magnification alone, not passed through ToPenUnits, so the draw scale does not
  // lengthen a jump.
  const int distance = code.number / context_.fonts.Magnification();
  switch (code.code) {
    case kMoveX: MovePen(distance, 0); break;
    case kMoveY: MovePen(0, distance); break;
    case kSetX: pen_.x = distance; break;
    default:
      pen_.y = distance;
      // With no height left over, the line is as tall as what follows the jump, and a line break
      // straight after it takes no gap.
      if (context_.DataVersion() >= kVersionWithFreshHeightAfterJump) lineHeight_ = 0;
  }
  anythingSet_ = true;
  RecordLineExtents();
}

void TextPass::SetSize(int requested) {
  style_.size = MapFontSize(requested, context_.DataVersion());
  lineHeight_ = std::max(lineHeight_, style_.size);
}

void TextPass::MovePen(int dx, int dy) {
  pen_ = {std::clamp(pen_.x + dx, -kFarthestPen, kFarthestPen), std::clamp(pen_.y + dy, -kFarthestPen, kFarthestPen)};
}

void TextPass::EndLine() {
  // A line with nothing on it still has height 0 at the start of the text. Newer data gives it the
  // current size; older data adds no line height until something has been set.
  if (context_.DataVersion() >= kVersionWithOpeningBlankLines) {
    MovePen(0, ToPenUnits(lineHeight_ != 0 ? lineHeight_ : style_.size));
  } else if (anythingSet_) {
    MovePen(0, ToPenUnits(lineHeight_));
  }
  if (lineTakesGap_) {
    const BasicData& basic = context_.data.basic;
    const int share = std::min(basic.tileSize, kFullGapTileSize);
    // The two spacings round at different steps. A spacing of 3 with tiles of 16 and unitFactor_ 4
    // gives 6 * 16 / 32 = 3 from a code, but 1 turned into 2 from the database.
    MovePen(0, style_.lineSpacing ? ToPenUnits(*style_.lineSpacing) * share / kFullGapTileSize
                                  : ToPenUnits(basic.lineSpacing * share / kFullGapTileSize));
  }
  pen_.x = style_.lineStart;
  ++lineIndex_;
  lineHeight_ = style_.size;
  lineTakesGap_ = true;
}

void TextPass::RecordLineExtents() {
  // Comes before the return because EndLine needs it when drawing too.
  lineTakesGap_ = lineHeight_ != 0;
  if (Drawing()) return;

  if (lineIndex_ >= object_.lines_.size()) object_.lines_.resize(lineIndex_ + 1);
  TextLine& line = object_.lines_[lineIndex_];
  // Keeps the farthest reach, as a jump may take the pen back to the left. With unitFactor_ 4 a
  // pen at 96 records a width of 48 and a pixelWidth of 96.
  if (const int width = pen_.x * 2 / unitFactor_; width > line.width) {
    line.width = width;
    line.pixelWidth = pen_.x;
    object_.maxLinePixelWidth_ = std::max(object_.maxLinePixelWidth_, pen_.x);
  }
  line.top = pen_.y * 2 / unitFactor_;
  line.height = lineHeight_;
}

// Lines are aligned with the widest one.
double TextPass::LineShift() const {
  // The order of Alignment counts here, as its values 0, 1 and 2 are halved into the share of the
  // free space. With a widest line of 200, a line of 120 shifts by 0, 40 or 80.
  const int width = lineIndex_ < object_.lines_.size() ? object_.lines_[lineIndex_].pixelWidth : 0;
  return (object_.maxLinePixelWidth_ - width) * std::to_underlying(style_.alignment) * 0.5;
}

}  // namespace kest
