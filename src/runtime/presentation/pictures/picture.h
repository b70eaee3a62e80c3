// One numbered picture: what it shows, where it is going, and the commands that wait for it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/presentation/pictures/figure.h"
#include "runtime/presentation/pictures/held_apart.h"
#include "runtime/presentation/pictures/picture_command.h"
#include "runtime/presentation/pictures/picture_context.h"
#include "runtime/presentation/pictures/picture_effects.h"
#include "runtime/presentation/pictures/picture_filters.h"
#include "runtime/presentation/pictures/picture_movie.h"
#include "runtime/presentation/pictures/tween.h"
#include "runtime/presentation/text/text_object.h"

namespace kest {

// Everything that a show or a move sends on its way. One counter serves it all, and the fade of an erase too.
struct PictureMotion {
  // Puts all but the opacity and the colour at their targets.
  void SettleGeometry() {
    position.Settle();
    for (Tween<PointD>& corner : corners) corner.Settle();
    zoom.Settle();
    angle.Settle();
  }

  Countdown time;  // At 60 frames a second; -1 frames are left at rest.
  Tween<PointD> position;
  Tween<PointD> zoom{PointD{100, 100}};
  Tween<int> angle;
  Tween<int> opacity;
  Tween<Rgb> color;                      // Offsets from -255 to 255.
  std::array<Tween<PointD>, 4> corners;  // In the order of `Corners`. Only a four-corner picture reads them.
};

struct PictureDelayedCommand {
  int delay = 0;
  PictureCommand command;
  std::string watchLine;
};

// The same rectangle of every part.
struct PictureCut {
  Point origin;
  varur::Size size;
};

// Whether the picture shows the screen capture taken for it. A save keeps the number as it was read.
enum class ScreenshotKind : std::int32_t { kNeverShown = 0, kOtherShow = -1, kScreen = 2 };

// A value. A copy shares the image, and keeps it loaded for as long as it lives.
struct Picture {
  // Now, or after `delay` frames if that is 1 or more.
  void Run(const PictureContext& context, const PictureCommand& command, int delay = 0);
  void ApplyEffect(const PictureContext& context, const PictureEffect& effect);
  void Update(const PictureContext& context);
  void FinishErase();

  bool IsText() const { return text.has_value(); }
  bool IsImage() const { return !IsText() && !isFigure; }
  bool ShowsScreenshot() const { return static_cast<std::int32_t>(screenshotKind) >= 1; }
  int Graph() const { return image ? image->graphic.Whole() : varur::kNoHandle; }
  // The compiled text of a string picture, and otherwise the file name or keyword.
  const std::string& Content() const { return text ? text->Text() : fileName; }

  // The fields lie in three groups. What the update and the draw of every frame read comes first, so that for
  // thousands of pictures those walks pass over a few cache lines of each rather than over the whole record: the
  // update's within the first two lines, up to the motion's counter. Then what only a four-corner picture or a figure
  // reads, and last what only a show, a save or a question reads.
  HeldApart<TextObject> text;

  int number = -1;
  // A record is blank until it first shows something. Once erased it stays only while delayed commands wait.
  bool blank = true;
  bool erasing = false;
  bool erased = false;
  bool isFigure = false;  // A frame picture is a figure with an image and no kind.
  bool fourCorner = false;
  bool mapRelative = false;
  bool nearestSampling = false;
  bool hasShownImage = false;  // The next show then carries on from the present look instead of fading in.
  Anchor anchor = Anchor::kTopLeft;
  PictureBlend blend = PictureBlend::kAlpha;
  int maskMode = 0;
  int pattern = 1;
  std::shared_ptr<const PictureImage> image;
  PictureEffects effects;
  PictureMovie movie;
  std::vector<PictureDelayedCommand> delayedCommands;
  PictureFilters filters;
  PictureMotion motion;  // Its counter comes first, its corners last.
  Tween<PointD> size;    // Of a part, or of the text.
  std::optional<PictureCut> cut;
  // Left by the last placement and draw. The rectangle is in game pixels, unrotated, and may be reversed.
  varur::Rect screenRect{-100, -100, -100, -100};
  Point loopOffset;
  int lastOpacity = -1;

  varur::Size divisions{1, 1};  // Of a figure, its size.
  Figure figure;
  bool tiledFrame = false;
  ScreenshotKind screenshotKind = ScreenshotKind::kNeverShown;
  std::string fileName;
  CommandLocation shownBy;
  CommandLocation movedBy;
};

void Visit(SaveBuffer& buffer, Picture& picture);

void DrawPicture(const PictureContext& context, Picture& picture);

// -1 for what the picture does not have. `mouse` is in game pixels.
int GetPictureProperty(const PictureContext& context, Picture& picture, PictureProperty property, Point mouse);

}  // namespace kest
