/*
 * Carries out picture commands on ranges of numbers, and updates, draws and saves the records in
 * number order. A show makes the records it needs, while moves, erasures and most effects reach
 * just the pictures that exist. An erased picture keeps its record until UpdateAll removes it, and
 * the images are swept after that. Loading builds a separate set of records and swaps it in at the
 * end; RestoreAfterLoad then brings back the content.
 */
#include "runtime/presentation/pictures/picture_list.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ranges>
#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/presentation/pictures/picture_content.h"
#include "runtime/presentation/pictures/picture_motion.h"
#include "runtime/support/errors.h"

namespace kest {
namespace {

constexpr int kLowestNumber = std::numeric_limits<int>::min();
constexpr int kHighestNumber = std::numeric_limits<int>::max();
constexpr int kBandWidth = 100'000;
constexpr int kAlarmingSpan = 10'000;
constexpr int kUpdateFetchDistance = 4;
// A save counts its pictures in 16 bits, as every save did before lists grew longer. A longer list is marked by a count
// that no save could hold, and its count follows in 32 bits.
constexpr std::int16_t kWideCountMark = -1;

// The distance between the ends, one less than the number of pictures: 1 to 10000 gives 9999. It
// is taken in 64 bits because the full range of numbers would overflow an int.
std::int64_t Span(PictureRange range) { return std::abs(std::int64_t{range.last} - range.first); }

// Up to 32767 the count is written as it is; 40000 is written as -1 and then as 32 bits. In
// reading, any other negative count fails the load, and a failed load leaves a count of 0.
void VisitPictureCount(SaveBuffer& buffer, std::size_t& count) {
  auto narrow = std::in_range<std::int16_t>(count) ? static_cast<std::int16_t>(count) : kWideCountMark;
  buffer(narrow);
  if (narrow == kWideCountMark) return buffer.Count<std::int32_t>(count);
  buffer.Require(narrow >= 0);
  count = buffer.Failed() ? 0 : static_cast<std::size_t>(narrow);
}

// The bands meet without a gap or an overlap: -100000 is behind the tiles, -99999 behind the
// characters, 99999 behind the windows and 100000 in front.
PictureRange RangeOf(PictureBand band) {
  switch (band) {
    case PictureBand::kBehindTiles: return {kLowestNumber, -kBandWidth};
    case PictureBand::kBehindCharacters: return {-kBandWidth + 1, -1};
    case PictureBand::kBehindWindows: return {0, kBandWidth - 1};
    case PictureBand::kFront: break;
  }
  return {kBandWidth, kHighestNumber};
}

}  // namespace

// Walks the existing records from the first number on and stops at the first one past the last, so
// gaps cost nothing and a reversed range gives no pictures.
auto PictureList::Within(PictureRange range) {
  return std::ranges::subrange(records_.LowerBound(range.first), records_.end()) |
         std::views::take_while([last = range.last](const Picture& picture) { return picture.number <= last; });
}

void PictureList::Clear() { records_.Clear(); }

void PictureList::Show(const PictureContext& context, PictureRange range, const PictureShow& show, int delay) {
  if (Span(range) >= kAlarmingSpan) {
    ShowErrorWindow(
        GetMessageText(
            "[ピクチャ表示] 10000枚以上のピクチャを同時表示しようとしています！　クラッシュの危険性があります！"),
        std::to_string(range.first) + " - " + std::to_string(range.last), GetErrorLocationText());
  }
  // The command is wrapped once for the whole range, and not at all for a show without delay.
  const std::optional<PictureCommand> queued = delay >= 1 ? std::optional<PictureCommand>(show) : std::nullopt;
  // Counts in 64 bits, since an int could not step past a range that ends at the highest number.
  for (std::int64_t wide = range.first; wide <= range.last; ++wide) {
    const int number = static_cast<int>(wide);
    if (queued) {
      // A delayed show needs a record at once, as its queue lives in the picture.
      Picture& picture = records_.FindOrAdd(number);
      picture.Run(context, *queued, delay);
      picture.shownBy = context.lastCommand;
      continue;
    }
    if (Picture* const shown = records_.Find(number)) {
      ShowPicture(context, *shown, show);
      shown->shownBy = context.lastCommand;
      continue;
    }
    // Shows come in any order of their numbers, so a new record is seldom in the cache: it is asked for first, and
    // comes in while the image is found.
    records_.Expect(number);
    const PictureSource source = FindPictureSource(context, number, show);
    Picture& picture = records_.FindOrAdd(number);
    ShowPicture(context, picture, show, source);
    picture.shownBy = context.lastCommand;
  }
}

void PictureList::Move(const PictureContext& context, PictureRange range, const PictureMove& move, int delay) {
  for (Picture& picture : Within(range)) {
    picture.Run(context, move, delay);
    picture.movedBy = context.lastCommand;
  }
}

void PictureList::Erase(const PictureContext& context, PictureRange range, const PictureErase& erase, int delay) {
  for (Picture& picture : Within(range)) picture.Run(context, erase, delay);
}

void PictureList::ApplyEffect(const PictureContext& context, PictureRange range, const PictureEffect& effect) {
  // These two work on whole records, which a single picture cannot do for itself, so the list
  // handles them. The first value is the number of the source.
  if (effect.code == PictureEffectCode::kCopyFrom || effect.code == PictureEffectCode::kMoveFrom) {
    CopyPictureToRange(context, range, effect.value1, effect.code == PictureEffectCode::kCopyFrom);
    return;
  }
  for (Picture& picture : Within(range)) picture.ApplyEffect(context, effect);
}

// A reversed range still counts upward from its first number.
void PictureList::CopyPictureToRange(const PictureContext& context, PictureRange range, int source, bool keepSource) {
  Picture* const found = records_.Find(source);
  // Also stops when the range is the source alone, where there is nothing to copy or move.
  if (!found || (source == range.first && source == range.last)) return;
  // Works from a copy, because the source may be removed next, or lie within the range and be
  // written over.
  Picture copy = *found;
  copy.shownBy = context.lastCommand;
  if (!keepSource) records_.Remove(*found);

  // From 5 to 2 the span is 3, so the copies go to 5, 6, 7 and 8. The limit keeps the numbers
  // within an int.
  const std::int64_t last = std::min<std::int64_t>(range.first + Span(range), kHighestNumber);
  for (std::int64_t number = range.first; number <= last; ++number) {
    copy.number = static_cast<int>(number);
    records_.FindOrAdd(copy.number) = copy;
  }
}

void PictureList::UpdateAll(const PictureContext& context) {
  for (auto next = records_.begin(); next != records_.end();) {
    // An update is short, so the walk asks for the records a few slots ahead; it reads only their first 128 bytes.
    next.FetchAhead(kUpdateFetchDistance, 128);
    // Steps on before the update, because the record may be removed below and the walk could not
    // go on from it.
    Picture& picture = *next++;
    picture.Update(context);
    // An erased picture with commands still waiting stays, since its record holds them.
    if (picture.erased && picture.delayedCommands.empty()) records_.Remove(picture);
  }
  records_.DropEmptyPages();
  // Comes after the removals, so images that just the removed pictures held can go in the same
  // frame.
  context.images.Sweep();
}

void PictureList::DrawBand(const PictureContext& context, PictureBand band) {
  // Of thousands of pictures the records lie beyond the caches by the next frame, and a draw takes long enough to bring
  // in the next one's meanwhile.
  auto pictures = Within(RangeOf(band));
  for (auto next = pictures.begin(); next != pictures.end();) {
    Picture& picture = *next;
    // The end is checked first, as there is no record there to fetch.
    if (++next != pictures.end()) PictureRecords::Fetch(*next);
    DrawPicture(context, picture);
  }
  // Runs for an empty band too, so the selection is 0 after every band.
  context.masks.SelectMasking(0);
}

Picture* PictureList::Find(int number) { return records_.Find(number); }

std::string PictureList::GetPictureFileName(int number) const {
  const Picture* const found = records_.Find(number);
  return found ? found->Content() : "<<NotFound>>";
}

void PictureList::ReloadAllPictureImages(const PictureContext& context, ReloadMode mode) {
  // The captures come first, because the reload takes new views of their graphs. Fitting the
  // pictures comes after it, as a file may have come back in another size.
  context.captures.RestoreGraphs();
  context.images.ReloadAll(mode, context.captures);
  for (Picture& picture : records_) {
    picture.movie.RequestRestart();
    if (picture.image) FitToImage(picture);
  }
  context.masks.ReplayMaskEffects();
}

void PictureList::RestoreAfterLoad(const PictureContext& context) {
  for (Picture& picture : records_) RestorePictureContent(context, picture);
}

void Visit(SaveBuffer& buffer, PictureList& list) {
  std::size_t count = list.records_.size();
  VisitPictureCount(buffer, count);
  if (!buffer.Reading()) {
    for (Picture& picture : list.records_) buffer(picture);
    return;
  }

  PictureRecords loaded;
  for (std::size_t i = 0; i < count && !buffer.Failed(); ++i) {
    Picture picture;
    // An erased picture is still read in full, so that the next one starts at the right place in
    // the save, and is then dropped.
    buffer(picture);
    if (picture.erased) continue;
    // Two pictures with one number fail the load, as the second would replace the first.
    buffer.Require(!loaded.Find(picture.number));
    loaded.FindOrAdd(picture.number) = std::move(picture);
  }
  // The old records stay untouched unless the whole list was read without a failure.
  if (!buffer.Failed()) list.records_ = std::move(loaded);
}

void CaptureMapForPictures(const PictureContext& context) {
  if (context.captures.CaptureScreen(context.screen, CaptureSlot::kMap)) {
    // The cached images still hold views of the earlier capture, so they are filled again, which
    // also renews their filtered copies.
    context.images.ReleasePictureImageFile(kMapScreenshotName, context.captures);
  }
}

}  // namespace kest
