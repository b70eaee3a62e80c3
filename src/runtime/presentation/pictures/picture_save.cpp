/*
 * Passes a picture through a SaveBuffer with the same calls for saving and loading, so the order
 * of the calls is the layout of the record. Visit takes the base fields first, then each group
 * whose first format the buffer's format has reached. A group that is left out keeps the values
 * the picture came in with. After a load, FinishReading brings the picture into a state that can
 * be shown or erased.
 */
#include <cstdint>

#include "runtime/presentation/pictures/picture.h"
#include "runtime/presentation/pictures/picture_content.h"

namespace kest {
namespace {

// The first save format that holds each group of fields.
enum Format {
  kWithToneShiftAndZoom = 105,
  kWithMapRelative = 107,
  kWithCorners = 114,
  kWithColorCycleAndLocations = 115,
  kWithBreathing = 116,
  kWithPatternAnimation = 117,
  kWithFigure = 118,
  kWithPivotAndSampling = 129,
  kWithMovie = 135,
  kWithFiltersAndCut = 137,
};

// The fraction is dropped in the save: 12.75 is stored as 12. The value is written back only when
// reading, so saving does not round the live picture.
void VisitWhole(SaveBuffer& buffer, double& value) {
  int stored = ToInt(value);
  buffer(stored);
  if (buffer.Reading()) value = stored;
}

void VisitWhole(SaveBuffer& buffer, PointD& point) {
  VisitWhole(buffer, point.x);
  VisitWhole(buffer, point.y);
}

void VisitColor(SaveBuffer& buffer, Rgb& color) { buffer(color.red, color.green, color.blue); }

void VisitLocation(SaveBuffer& buffer, CommandLocation& location) {
  buffer(location.mapEvent, location.commonEvent, location.line);
}

void VisitContent(SaveBuffer& buffer, Picture& picture) {
  bool isText = picture.IsText();
  buffer(isText, picture.isFigure);
  // A picture is a text or a figure or neither; data that claims both is refused before any
  // content is read.
  buffer.Require(!(isText && picture.isFigure));
  if (!isText) return buffer.Text<std::int16_t>(picture.fileName);
  std::string compiled = picture.Content();
  buffer.CodedText<std::int16_t>(compiled);
  // A text object is made only when a text is read, and one already there is not removed for other
  // kinds, so loading counts on a fresh record.
  if (buffer.Reading()) picture.text.emplace().SetText(std::move(compiled));
}

void VisitLook(SaveBuffer& buffer, Picture& picture) {
  PictureMotion& motion = picture.motion;
  VisitWhole(buffer, motion.position.target);
  buffer(picture.divisions.width, picture.divisions.height, picture.pattern, motion.opacity.target, picture.blend);
  buffer(motion.time.left, motion.time.total);
  VisitWhole(buffer, motion.zoom.target);
  buffer(motion.angle.target);
  VisitColor(buffer, motion.color.target);
  VisitColor(buffer, motion.color.start);
}

// All the x values come before all the y values. Visiting the corners as whole points would
// interleave them and change the layout.
void VisitCorners(SaveBuffer& buffer, PictureMotion& motion) {
  for (Tween<PointD>& corner : motion.corners) VisitWhole(buffer, corner.target.x);
  for (Tween<PointD>& corner : motion.corners) VisitWhole(buffer, corner.target.y);
}

void VisitScreenshotAndCut(SaveBuffer& buffer, Picture& picture) {
  // Without a cut, the numbers of a default one are still written, so the fields that follow keep
  // their place. On reading they are taken in and then discarded if `isCut` is 0.
  int isCut = picture.cut.has_value();
  PictureCut cut = picture.cut.value_or(PictureCut{});
  buffer(picture.screenshotKind, isCut, cut.origin.x, cut.size.width, cut.origin.y, cut.size.height);
  picture.cut = isCut ? std::optional(cut) : std::nullopt;
}

// Of a running move only the colour's start is saved. The rest of it resumes from the values of a fresh record, the
// corners, which have none, from their targets.
void FinishReading(SaveBuffer& buffer, Picture& picture) {
  // With start equal to target, a corner stays at its target however many frames the restored
  // countdown has left.
  for (Tween<PointD>& corner : picture.motion.corners) corner.Settle();

  // A screenshot's pixels are not saved, nor is the delayed show that a blank record waited for.
  if (picture.ShowsScreenshot() || (!picture.IsText() && picture.fileName.empty())) picture.FinishErase();
  if (picture.IsImage() && !picture.erased) buffer.Require(AreDivisionsAllowed(picture.divisions));
}

}  // namespace

void Visit(SaveBuffer& buffer, Picture& picture) {
  // Formats are compared as numbers: format 116 has the breathing group but not the pattern
  // animation, which begins at 117.
  const auto has = [&](Format format) { return buffer.Format() >= format; };
  PictureEffects& effects = picture.effects;

  buffer(picture.number, picture.erasing, picture.erased, picture.anchor);
  VisitContent(buffer, picture);
  VisitLook(buffer, picture);
  if (has(kWithToneShiftAndZoom)) effects.VisitToneShiftAndZoom(buffer);
  if (has(kWithMapRelative)) buffer(picture.mapRelative);
  if (has(kWithCorners)) {
    buffer(picture.tiledFrame, picture.fourCorner);
    VisitCorners(buffer, picture.motion);
  }
  if (has(kWithColorCycleAndLocations)) effects.VisitColorCycle(buffer);
  if (has(kWithBreathing)) effects.VisitBreathing(buffer);
  if (has(kWithPatternAnimation)) effects.VisitPatternAnimation(buffer);
  // The second half of the group for format 115 lies behind two newer groups, so its check is
  // repeated here. A buffer of format 115 goes straight from the colour cycle to the locations,
  // while one of 117 has breathing and pattern animation between them.
  if (has(kWithColorCycleAndLocations)) {
    VisitLocation(buffer, picture.shownBy);
    VisitLocation(buffer, picture.movedBy);
  }
  if (has(kWithFigure)) {
    buffer(picture.figure.kind, picture.figure.param);
    buffer.As<std::int32_t>(picture.figure.filled);
  }
  if (has(kWithPivotAndSampling)) {
    effects.VisitPivotZoomAndAngle(buffer);
    buffer.As<std::int32_t>(picture.nearestSampling);
    effects.VisitExtraOpacity(buffer);
  }
  if (has(kWithMovie)) buffer(picture.movie);
  if (has(kWithFiltersAndCut)) {
    buffer(picture.filters, picture.maskMode);
    VisitScreenshotAndCut(buffer, picture);
  }
  // Waits until all groups are through, since it settles the corners on the targets read above.
  if (buffer.Reading()) FinishReading(buffer, picture);
}

}  // namespace kest
