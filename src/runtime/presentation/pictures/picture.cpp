/*
 * Runs the commands given to one picture, at once or after a delay, and carries its state forward
 * frame by frame. Run either queues a command or hands it to the function for showing, moving or
 * erasing. Update first runs the commands that are due, then advances text, effects, movie and
 * motion, and last completes an erase whose fade is over.
 */
#include "runtime/presentation/pictures/picture.h"

#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/presentation/pictures/picture_motion.h"
#include "runtime/support/debug_log.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

bool IsWatching(const PictureContext& context) { return TestPlayMode() && context.watch.level >= 1; }

// Names the command that asked, which is long gone by the time that a delayed one runs.
std::string MakePictureWatchLine(const PictureContext& context, int number, const PictureCommand& command) {
  if (!IsWatching(context) || !context.watch.numbers.contains(number)) return {};
  // Looked up by the variant's index, so the words have to keep the order of its alternatives.
  static constexpr std::array<MessageKey, std::variant_size_v<PictureCommand>> kWords = {"New", "Move", "Delete"};
  const auto kind = std::string(GetMessageText(kWords[command.index()])).append("/").append(GetMessageText("D"));
  return FormatMessageText("# PictureWatch=> %d <%s>", number, kind) + "\r\n    " +
         DescribeForDebugLog(context.lastCommand);
}

void RunDueCommands(const PictureContext& context, Picture& picture) {
  auto& queue = picture.delayedCommands;
  for (auto entry = queue.begin(); entry != queue.end();) {
    // A delay is lowered in one update and found to be due in a later one: with a divisor of 1, a
    // delay of 2 is lowered twice and runs in the third update.
    if (entry->delay >= 1) {
      entry->delay -= FrameDivisor();
      ++entry;
      continue;
    }
    // Run gets no delay here, so it acts at once and does not itself append to the queue being
    // walked.
    picture.Run(context, entry->command);
    if (IsWatching(context) && !entry->watchLine.empty()) AddDebugLogLine(entry->watchLine);
    entry = queue.erase(entry);
  }
}

}  // namespace

void Picture::Run(const PictureContext& context, const PictureCommand& command, int delay) {
  if (delay >= 1) {
    delayedCommands.push_back({delay, command, MakePictureWatchLine(context, number, command)});
  } else if (const auto* show = std::get_if<PictureShow>(&command)) {
    ShowPicture(context, *this, *show);
  } else if (const auto* move = std::get_if<PictureMove>(&command)) {
    MovePicture(context, *this, *move);
  } else {
    ErasePicture(*this, std::get<PictureErase>(command));
  }
}

void Picture::ApplyEffect(const PictureContext& context, const PictureEffect& effect) {
  using enum PictureEffectCode;
  switch (effect.code) {
    case kMovieSpeed: movie.SetSpeed(Graph(), effect.value1); break;
    case kMoviePosition: movie.Seek(Graph(), effect.value1); break;
    case kMovieVolume: movie.SetVolume(Graph(), effect.value1, context.screen.bgm.masterVolumePercent); break;
    case kTurnHue:
    case kSetHue:
    case kBlur:
    case kInvert:
    case kLevels:
      // Filters are kept for still images only. For a movie, or a picture without an image, the
      // request is dropped.
      if (image && !image->isMovie) filters.Add(effect);
      break;
    case kRemoveFilters: filters.Clear(); break;
    case kThroughMask: maskMode = 1; break;
    case kWithoutMask: maskMode = 0; break;
    default: effects.Start(effect); break;
  }
}

void Picture::Update(const PictureContext& context) {
  // Comes first, so that a motion started by a due command takes its first step in this same
  // update.
  RunDueCommands(context, *this);
  if (text) text->AdvanceReveal();
  effects.Update(pattern);
  if (image) movie.Update(*image, context.screen.bgm.masterVolumePercent);
  AdvanceMotion(motion);
  // Tested after the motion has advanced, so the erase completes in the update in which its
  // counter stops.
  if (erasing && !motion.time.Running()) FinishErase();
}

// Lets go of this picture's share of the image; copies of the picture keep theirs. Clearing
// `hasShownImage` makes the next show fade in. The delayed commands are left in the queue.
void Picture::FinishErase() {
  erased = blank = true;
  hasShownImage = false;
  filters.Clear();
  image.reset();
}

}  // namespace kest
