// A compiled text that is laid out once and then drawn each frame, as far as it has been revealed. Messages, choices
// and string pictures are all drawn by one. It is a plain value that owns no handle.
#pragma once

#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "media/graphics/coordinates.h"
#include "media/image/color.h"
#include "runtime/support/command_location.h"

namespace kest {

struct TextContext;

// In game pixels, from the text's origin. All zero for a line that holds nothing.
struct TextLine {
  int width = 0;
  int top = 0;
  int height = 0;
  int pixelWidth = 0;  // In the pixels of its fonts.

  friend constexpr bool operator==(const TextLine&, const TextLine&) = default;
};

// How the text is turned and scaled about its origin.
struct TextTransform {
  double angle = 0;  // Radians, clockwise. Games older than version 2.30 cannot turn text.
  double scaleX = 1;
  double scaleY = 1;
};

// Text is revealed by bytes, of which a character counts for at most two and a code for none.
struct TextReveal {
  double progress = 0;
  int hiddenBytes = 0;  // Those that did not count, as far as the last pass got.

  int waitFrames = 0;  // Left of a pause, at 60 a second.
  int waitResumePos = 0;
  bool waitingForKey = false;
  int keyWaitPos = 0;
  bool autoClose = false;

  int RevealedBytes() const { return static_cast<int>(progress) + hiddenBytes; }
};

class TextObject {
 public:
  // The next layout starts over, even with the same text. An empty text draws nothing and keeps the old lines.
  void SetText(std::string compiled);
  const std::string& Text() const { return text_; }

  // Set `letterSpeed` and `showAll` first.
  void Layout(const TextContext& context);
  // Lays the text out and returns its extent in game pixels.
  varur::Size Measure(const TextContext& context);
  // Up to the last line that holds something.
  std::span<const TextLine> Lines() const { return lines_; }

  // Draws what is revealed, under the current draw settings, and takes up the waits that it meets.
  void Render(const TextContext& context, const TextTransform& transform = {});

  // Once a frame: reveals more, or runs a pause down.
  void AdvanceReveal();
  void EndKeyWait() { reveal_.waitingForKey = false; }
  const TextReveal& Reveal() const { return reveal_; }
  bool AllRevealed() const;
  // The same as of about a frame ago, so that the last letter has been on the screen.
  bool ShownCompletely() const;

  // The colours are read once; this has them read again.
  void ForgetPalette() { paletteDirty_ = true; }

  varur::PointF origin;      // Of the top-left corner, in drawn pixels.
  double letterSpeed = 240;  // Bytes in half a second.
  bool showAll = false;
  bool interpolationOverride = false;  // The owner draws with nearest-pixel sampling.
  CommandLocation source;              // Of the command that showed the text, for error messages.

 private:
  friend class TextPass;

  // A text is drawn every frame, but each of its faults is worth only one error window.
  struct ReportedFaults {
    bool uncachedGlyph = false;
    bool failedDraw = false;
    std::set<std::string> missingImages;
  };

  void Restart(const TextContext& context);
  void BuildPalette(const TextContext& context);
  varur::ColorCode GetPaletteColor(int index) const;
  double BytesPerFrame() const;

  std::string text_;
  std::string work_;  // The text that the rest describes.
  bool restartPending_ = false;
  std::vector<TextLine> lines_;
  int maxLinePixelWidth_ = 0;
  int rubySize_ = 0;
  TextReveal reveal_;
  ReportedFaults reported_;
  std::vector<varur::ColorCode> palette_;
  bool paletteDirty_ = true;
};

}  // namespace kest
