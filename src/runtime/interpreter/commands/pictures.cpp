// Numbered pictures. Each command acts on a range of them.
#include <string>
#include <utility>

#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"

namespace kest::commands {
namespace {

// Shows, moves, erases and changes numbered pictures. Each handler takes the range first among its
// numbers, gathers the rest into one value that describes the action, and passes it to the
// pictures together with their context. The flags of a command decide how its position is meant
// and whether one point or four corners follow. The numbers come in a fixed order, and braces take
// them in the order written, so moving a line or a field would give it another number.
constexpr int kHighestColorPercent = 200;

// Both ends as the game gives them, however far apart: a show warns of a huge one and goes on.
PictureRange TakeRange(CommandCall& call) { return {call.Number(), call.Number()}; }

int TakeColor(CommandCall& call) {
  // Red may be -1, and anything lower is raised to that, to mean that the colour stays.
  const int red = call.Clamped(-1, kHighestColorPercent);
  const int green = call.Clamped(0, kHighestColorPercent);
  const int blue = call.Clamped(0, kHighestColorPercent);
  // Decided only after all three takes, so the next argument is the right one even when the colour
  // is kept. 100, 50 and 0 give 100 << 16 | 50 << 8 | 0 = 6566400.
  return red < 0 ? kKeepColor : red << 16 | green << 8 | blue;
}

PictureBlend TakeBlend(CommandCall& call) {
  const int blend = call.Number();
  // Numbers outside 0 to kInvert become kKeep, so the cast sees only values in that range.
  const bool named = blend >= 0 && blend <= std::to_underlying(PictureBlend::kInvert);
  return named ? static_cast<PictureBlend>(blend) : PictureBlend::kKeep;
}

PictureLook TakeLook(CommandCall& call) {
  // Frames and colour come before the pattern in the command but are the last fields of the look,
  // so they are taken ahead of the braces.
  const int frames = call.Frames();
  const int color = TakeColor(call);
  return {.pattern = call.Number(),
          .opacity = call.Number(),
          .blend = TakeBlend(call),
          .zoomX = call.Number(),
          .zoomY = call.Number(),
          .angle = call.Number(),
          .color = color,
          .frames = frames};
}

// Four positions are eight numbers, taken corner by corner in the order of the braces.
Corners TakeCorners(CommandCall& call) { return {call.Position(), call.Position(), call.Position(), call.Position()}; }

void Show(CommandCall& call, PictureShow::Kind kind, std::string name) {
  const auto range = TakeRange(call);
  const int delay = call.Frames();
  PictureShow show = {.kind = kind,
                      .name = std::move(name),
                      .relative = (call.Flags() & kPictureRelative) != 0,
                      .mapRelative = (call.Flags() & kPictureOnMap) != 0,
                      .tiledFrame = (call.Flags() & kPictureTiledFrame) != 0,
                      .look = TakeLook(call)};
  // Four corners use up eight numbers where a single position uses two. The kind must therefore
  // match the command, or the anchor and divisions below would be read from the wrong place.
  if (kind == PictureShow::Kind::kFourCorner) {
    show.corners = TakeCorners(call);
  } else {
    show.position = call.Position();
  }
  const auto anchor = call.Option(Anchor::kBottomCenter);
  const Point divisions = call.Position();
  // An unknown anchor means that nothing is shown.
  if (!anchor) return;
  show.anchor = *anchor;
  show.divisions = {divisions.x, divisions.y};
  call.game.pictures.Show(call.game.ContextForPictures(), range, show, delay);
}

}  // namespace

void ShowImagePicture(CommandCall& call) {
  const bool byCorners = call.Flags() & kPictureByCorners;
  // The name comes from the texts, so taking it before the range does not disturb the order of the
  // numbers.
  Show(call, byCorners ? PictureShow::Kind::kFourCorner : PictureShow::Kind::kImage, call.Name());
}

void ShowFigurePicture(CommandCall& call) { Show(call, PictureShow::Kind::kFigure, call.Name()); }

void ShowTextPicture(CommandCall& call) { Show(call, PictureShow::Kind::kText, call.Text()); }

void MovePictures(CommandCall& call) {
  const auto range = TakeRange(call);
  const int delay = call.Frames();
  PictureMove move = {.relative = (call.Flags() & kPictureRelative) != 0, .look = TakeLook(call)};
  // The same flag that makes ShowImagePicture use corners makes a move take four target points.
  if (call.Flags() & kPictureByCorners) {
    move.to = TakeCorners(call);
  } else {
    move.to = call.Position();
  }
  call.game.pictures.Move(call.game.ContextForPictures(), range, move, delay);
}

void ErasePictures(CommandCall& call) {
  const PictureRange range = TakeRange(call);
  // Taken on its own line because it comes before the frames and colour in the command, though it
  // is the last argument of Erase.
  const int delay = call.Frames();
  call.game.pictures.Erase(call.game.ContextForPictures(), range, {.frames = call.Frames(), .color = TakeColor(call)},
                           delay);
}

void ApplyPictureEffect(CommandCall& call) {
  const auto range = TakeRange(call);
  // The order is effect code, three numbers, then frames.
  const PictureEffect effect = {static_cast<PictureEffectCode>(call.Literal()), call.Number(), call.Number(),
                                call.Number(), call.Frames()};
  // The mask screen has to exist before a picture is drawn through it.
  if (effect.code == PictureEffectCode::kThroughMask) call.game.masks.CreateMaskScreen();
  call.game.pictures.ApplyEffect(call.game.ContextForPictures(), range, effect);
}

}  // namespace kest::commands
