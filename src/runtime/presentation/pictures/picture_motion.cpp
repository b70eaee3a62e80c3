#include "runtime/presentation/pictures/picture_motion.h"

#include "runtime/catalogue/messages.h"
#include "runtime/presentation/pictures/picture_content.h"
#include "runtime/presentation/pictures/picture_placement.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using CornersD = std::array<PointD, 4>;

constexpr int kFirstVersionWithPlainCorners = 312;

bool KeepsColor(int color) { return (color & kKeepColor) != 0; }

// A percent becomes a level by 2.55 in double precision, which falls just short at the ends: 200 % gives 254.
Rgb ColorOffsets(int color) {
  const auto offset = [](int percent) { return static_cast<int>((percent - 100) * 2.55); };
  const Rgb percents = UnpackChannels(color);
  return {offset(percents.red), offset(percents.green), offset(percents.blue)};
}

CornersD Offset(const Corners& corners, PointD by) {
  return {ToDouble(corners[0]) + by, ToDouble(corners[1]) + by, ToDouble(corners[2]) + by, ToDouble(corners[3]) + by};
}

void FreezeOnWholePixel(Tween<PointD>& point, Countdown time) {
  point.start = time.Running() ? Trunc(point.At(time)) : point.target;
}

// Whether a command leaves the position where it is going. One that places the picture on corners does, so that a
// plain picture whose pattern it refuses goes on with its move as it was.
enum class PositionOnFreeze { kFreeze, kLeave };

// The command runs within a frame, so that frame counts as played. An opacity that is on its way keeps its old start.
void Freeze(PictureMotion& motion, PositionOnFreeze position = PositionOnFreeze::kFreeze) {
  AdvanceMotion(motion);
  if (position == PositionOnFreeze::kFreeze) FreezeOnWholePixel(motion.position, motion.time);
  for (Tween<PointD>& corner : motion.corners) FreezeOnWholePixel(corner, motion.time);
  motion.zoom.Freeze(motion.time);
  motion.angle.Freeze(motion.time);
  motion.color.Freeze(motion.time);
  if (!motion.time.Running()) motion.opacity.Settle();
}

PointD CenterOfStarts(const PictureMotion& motion) {
  PointD sum;
  for (const Tween<PointD>& corner : motion.corners) sum = sum + corner.start;
  return sum / 4;
}

// A four-corner picture keeps its shape, and its centre goes there.
void AimAt(Picture& picture, PointD point, bool relative) {
  PictureMotion& motion = picture.motion;
  if (picture.fourCorner) {
    const PointD offset = relative ? point : point - Trunc(CenterOfStarts(motion));
    for (Tween<PointD>& corner : motion.corners) corner.target = corner.start + offset;
  } else {
    motion.position.target = relative ? motion.position.start + point : point;
  }
}

void AimAt(PictureMotion& motion, const CornersD& corners, bool relative) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    motion.corners[i].target = relative ? motion.corners[i].start + corners[i] : corners[i];
  }
}

void RestCornersOn(PictureMotion& motion, const CornersD& corners) {
  for (std::size_t i = 0; i < corners.size(); ++i) motion.corners[i] = Tween(corners[i]);
}

void RestCornersOn(PictureMotion& motion, const varur::Rect& r) {
  RestCornersOn(motion, Offset({{{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}}}, {}));
}

void AimAt(Picture& picture, const PictureLook& look) {
  const auto take = [](auto& target, int value) {
    if (value != kKeepValue) target = value;
  };
  PictureMotion& motion = picture.motion;
  take(picture.pattern, look.pattern);
  take(motion.opacity.target, look.opacity);
  take(motion.zoom.target.x, look.zoomX);
  take(motion.zoom.target.y, look.zoomY);
  take(motion.angle.target, look.angle);
  if (look.blend != PictureBlend::kKeep) picture.blend = look.blend;
  if (!KeepsColor(look.color)) motion.color.target = ColorOffsets(look.color);
}

// After a bad pattern the picture makes for its new targets in what is left of the old move.
bool CheckPattern(const Picture& picture) {
  const int partCount = picture.IsImage() && picture.image ? picture.image->graphic.CellCount() : 0;
  if (partCount == 0 || picture.pattern <= partCount) return true;
  ShowErrorWindow(FormatMessageText("ｴﾗｰ【ピクチャ】パターン番号が大きすぎます！ >ID%d パターン%d(Max%d)",
                                    picture.number, picture.pattern, partCount),
                  GetMessageText("※ディレイが設定されていた場合は、↓の位置とは異なります"), GetErrorLocationText());
  return false;
}

// What to add to a show's coordinates, as the picture passes between the screen's pixels and the map's.
PointD ChangeOfOrigin(const PictureContext& context, const Picture& picture, const PictureShow& show) {
  const PointD scroll = ScrollInPixels(context.map);
  if (show.mapRelative) return show.relative && picture.mapRelative ? PointD{} : scroll;
  return show.relative && picture.mapRelative ? scroll * -1 : PointD{};
}

void CollapseCorners(Picture& picture) {
  PictureMotion& motion = picture.motion;
  for (Tween<PointD>& corner : motion.corners) FreezeOnWholePixel(corner, motion.time);
  motion.position = Tween(CenterOfStarts(motion));
  picture.fourCorner = false;
}

// Makes the start name the new anchor of the same rectangle, so that nothing jumps.
void ShiftStartToAnchor(Picture& picture, Anchor anchor) {
  const auto offset = [&](Anchor each) { return Trunc(picture.size.target * AnchorFraction(each)); };
  Tween<PointD>& position = picture.motion.position;
  position.start = position.start + Trunc((offset(anchor) - offset(picture.anchor)) * picture.motion.zoom.start / 100);
}

// A picture that had no image fades in where it is asked to be, instead of coming from somewhere.
void StartAfresh(PictureMotion& motion, const PictureShow& show, PointD origin) {
  if (show.kind == PictureShow::Kind::kFourCorner) {
    RestCornersOn(motion, Offset(show.corners, origin));
  } else {
    motion.position.start = ToDouble(show.position) + origin;
  }
  motion.opacity.start = 0;
  motion.zoom.Settle();
  motion.angle.start = show.look.angle == kKeepValue ? 0 : show.look.angle;
  if (show.kind == PictureShow::Kind::kText) motion.angle.Settle();
  if (!KeepsColor(show.look.color)) motion.color.Settle();
}

// A single keep value holds both zooms.
PictureLook WithPairedZooms(PictureLook look) {
  if (look.zoomX == kKeepValue || look.zoomY == kKeepValue) look.zoomX = look.zoomY = kKeepValue;
  return look;
}

void MovePictureByPosition(const PictureContext& context, Picture& picture, Point to, const PictureMove& move) {
  PictureMotion& motion = picture.motion;
  Freeze(motion);
  if (!picture.fourCorner) motion.opacity.Freeze(motion.time);
  AimAt(picture, ToDouble(to), move.relative);
  AimAt(picture, WithPairedZooms(move.look));
  if (picture.IsText()) picture.size.target = MeasureText(context, picture);
  if (CheckPattern(picture)) motion.time.Start(move.look.frames);
}

varur::Rect RectOfMotion(const Picture& picture) {
  const PictureMotion& motion = picture.motion;
  const PointD anchored = picture.size.target * AnchorFraction(picture.anchor);
  const PointD topLeft = Interpolate(motion.position.target - anchored * motion.zoom.target / 100,
                                     motion.position.start - anchored * motion.zoom.start / 100, motion.time);
  const double rounding = DrawScale() == 1 ? 0.5 : 0;
  const PointD extent = picture.size.target * motion.zoom.At(motion.time) / 100;
  const Point from = ToInt(topLeft);
  const Point to = ToInt(topLeft + extent + PointD{rounding, rounding});
  return {from.x, from.y, to.x, to.y};
}

void MovePictureByCorners(Picture& picture, const Corners& to, const PictureMove& move) {
  PictureMotion& motion = picture.motion;
  const bool becomesFourCorner = !picture.fourCorner;
  if (becomesFourCorner) {
    picture.screenRect = RectOfMotion(picture);
    RestCornersOn(motion, picture.screenRect);
  }
  Freeze(motion, PositionOnFreeze::kLeave);
  AimAt(motion, Offset(to, {}), move.relative);
  const PictureLook look = WithPairedZooms(move.look);
  AimAt(picture, look);
  if (!CheckPattern(picture)) return;
  if (becomesFourCorner) {
    // The corners take the zoomed size, so the zoom is spent. Kept, it would be applied to them once more.
    motion.zoom.start = {100, 100};
    if (look.zoomX == kKeepValue) motion.zoom.target = {100, 100};
  }
  motion.time.Start(move.look.frames);
  picture.fourCorner = true;
}

void AimFourCornerShow(const PictureContext& context, Picture& picture, const PictureShow& show, PointD origin) {
  PictureMotion& motion = picture.motion;
  if (!picture.fourCorner) RestCornersOn(motion, picture.screenRect);
  Freeze(motion, PositionOnFreeze::kLeave);
  AimAt(motion, Offset(show.corners, origin), show.relative);
  AimAt(picture, show.look);
  if (context.DataVersion() >= kFirstVersionWithPlainCorners) {
    motion.angle.target = 0;
    motion.zoom.target = {100, 100};
  }
}

void AimPlainShow(Picture& picture, const PictureShow& show, PointD origin) {
  Freeze(picture.motion);
  AimAt(picture, ToDouble(show.position) + origin, show.relative);
  if (!picture.fourCorner) ShiftStartToAnchor(picture, show.anchor);
  AimAt(picture, show.look);
}

}  // namespace

void ShowPicture(const PictureContext& context, Picture& picture, const PictureShow& show) {
  // The filters' own image goes first, so that the graphs in use that the divisions are held against leave it out.
  picture.filters.Clear();
  ShowPicture(context, picture, show, FindPictureSource(context, picture.number, show));
}

void ShowPicture(const PictureContext& context, Picture& picture, const PictureShow& show,
                 const PictureSource& source) {
  const bool carriesOn = picture.hasShownImage && show.kind != PictureShow::Kind::kText;
  const std::string previousFile = picture.fileName;
  picture.blank = picture.erasing = picture.erased = false;
  if (!SetPictureContent(context, picture, show, source)) {
    picture.erased = true;
    return;
  }

  const PointD origin = ChangeOfOrigin(context, picture, show);
  const bool fourCorner = show.kind == PictureShow::Kind::kFourCorner;
  if (fourCorner) {
    AimFourCornerShow(context, picture, show, origin);
  } else {
    picture.tiledFrame = show.tiledFrame;
    if (picture.image) PictureMovie::Rewind(picture.Graph());
    if (picture.fourCorner && picture.fileName != previousFile) CollapseCorners(picture);
    AimPlainShow(picture, show, origin);
  }
  picture.mapRelative = show.mapRelative;
  picture.anchor = show.anchor;
  if (!carriesOn) StartAfresh(picture.motion, show, origin);

  if (!CheckPattern(picture)) return;
  picture.loopOffset = {};
  picture.motion.time.Start(show.look.frames);
  picture.fourCorner |= fourCorner;
}

void MovePicture(const PictureContext& context, Picture& picture, const PictureMove& move) {
  const auto* corners = std::get_if<Corners>(&move.to);
  if (corners && picture.IsImage()) {
    MovePictureByCorners(picture, *corners, move);
  } else {
    MovePictureByPosition(context, picture, corners ? corners->front() : std::get<Point>(move.to), move);
  }
}

void ErasePicture(Picture& picture, const PictureErase& erase) {
  if (picture.erasing) return;
  picture.erasing = true;
  picture.motion.time.Start(erase.frames);
  picture.motion.color.Settle();
  if (!KeepsColor(erase.color)) picture.motion.color.target = ColorOffsets(erase.color);
  if (erase.frames <= 0) picture.FinishErase();
}

void AdvanceMotion(PictureMotion& motion) {
  motion.time.left = std::max(std::max(motion.time.left, 0) - FrameDivisor(), -1);
}

}  // namespace kest
