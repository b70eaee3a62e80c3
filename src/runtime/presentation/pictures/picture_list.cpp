#include "runtime/presentation/pictures/picture_list.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ranges>

#include "runtime/catalogue/messages.h"
#include "runtime/presentation/pictures/picture_content.h"
#include "runtime/support/errors.h"

namespace kest {
namespace {

constexpr int kLowestNumber = std::numeric_limits<int>::min();
constexpr int kHighestNumber = std::numeric_limits<int>::max();
constexpr int kBandWidth = 100'000;
constexpr int kAlarmingSpan = 10'000;

std::int64_t Span(PictureRange range) { return std::abs(std::int64_t{range.last} - range.first); }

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

auto PictureList::Within(PictureRange range) {
  const auto begin = pictures_.lower_bound(range.first);
  const auto end = range.last < range.first ? begin : pictures_.upper_bound(range.last);
  return std::ranges::subrange(begin, end) | std::views::values;
}

PictureList::Map::iterator PictureList::Insert(Map::iterator before, int number) {
  if (spare_.nodes.empty()) return pictures_.try_emplace(before, number);
  Map::node_type node = std::move(spare_.nodes.back());
  spare_.nodes.pop_back();
  node.key() = number;
  return pictures_.insert(before, std::move(node));
}

void PictureList::Remove(Map::iterator picture) {
  picture->second = {};
  spare_.nodes.push_back(pictures_.extract(picture));
}

void PictureList::Clear() {
  while (!pictures_.empty()) Remove(pictures_.begin());
}

void PictureList::Show(const PictureContext& context, PictureRange range, const PictureShow& show, int delay) {
  if (Span(range) >= kAlarmingSpan) {
    ShowErrorWindow(
        GetMessageText(
            "[ピクチャ表示] 10000枚以上のピクチャを同時表示しようとしています！　クラッシュの危険性があります！"),
        std::to_string(range.first) + " - " + std::to_string(range.last), GetErrorLocationText());
  }
  const PictureCommand command = show;
  auto next = pictures_.lower_bound(range.first);
  for (std::int64_t number = range.first; number <= range.last; ++number, ++next) {
    if (next == pictures_.end() || next->first != number) next = Insert(next, static_cast<int>(number));
    Picture& picture = next->second;
    picture.number = next->first;
    picture.Run(context, command, delay);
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
  if (effect.code == PictureEffectCode::kCopyFrom || effect.code == PictureEffectCode::kMoveFrom) {
    CopyPictureToRange(context, range, effect.value1, effect.code == PictureEffectCode::kCopyFrom);
    return;
  }
  for (Picture& picture : Within(range)) picture.ApplyEffect(context, effect);
}

// A reversed range still counts upward from its first number.
void PictureList::CopyPictureToRange(const PictureContext& context, PictureRange range, int source, bool keepSource) {
  const auto found = pictures_.find(source);
  if (found == pictures_.end() || (source == range.first && source == range.last)) return;
  Picture copy = found->second;
  copy.shownBy = context.lastCommand;
  if (!keepSource) Remove(found);

  const std::int64_t last = std::min<std::int64_t>(range.first + Span(range), kHighestNumber);
  for (std::int64_t number = range.first; number <= last; ++number) {
    copy.number = static_cast<int>(number);
    pictures_.insert_or_assign(copy.number, copy);
  }
}

void PictureList::UpdateAll(const PictureContext& context) {
  for (auto next = pictures_.begin(); next != pictures_.end();) {
    const auto current = next++;
    Picture& picture = current->second;
    picture.Update(context);
    if (picture.erased && picture.delayedCommands.empty()) Remove(current);
  }
  context.images.Sweep();
}

void PictureList::DrawBand(const PictureContext& context, PictureBand band) {
  for (Picture& picture : Within(RangeOf(band))) DrawPicture(context, picture);
  context.masks.SelectMasking(0);
}

Picture* PictureList::Find(int number) {
  const auto found = pictures_.find(number);
  return found == pictures_.end() ? nullptr : &found->second;
}

std::string PictureList::GetPictureFileName(int number) const {
  const auto found = pictures_.find(number);
  return found == pictures_.end() ? "<<NotFound>>" : found->second.Content();
}

void PictureList::ReloadAllPictureImages(const PictureContext& context, ReloadMode mode) {
  context.captures.RestoreGraphs();
  context.images.ReloadAll(mode, context.captures);
  for (auto& [number, picture] : pictures_) {
    picture.movie.RequestRestart();
    if (picture.image) FitToImage(picture);
  }
  context.masks.ReplayMaskEffects();
}

void PictureList::RestoreAfterLoad(const PictureContext& context) {
  for (auto& [number, picture] : pictures_) RestorePictureContent(context, picture);
}

void Visit(SaveBuffer& buffer, PictureList& list) {
  std::size_t count = list.pictures_.size();
  buffer.Count<std::int16_t>(count);
  if (!buffer.Reading()) {
    for (auto& [number, picture] : list.pictures_) buffer(picture);
    return;
  }

  PictureList::Map loaded;
  for (std::size_t i = 0; i < count && !buffer.Failed(); ++i) {
    Picture picture;
    buffer(picture);
    if (!picture.erased) buffer.Require(loaded.try_emplace(picture.number, std::move(picture)).second);
  }
  if (!buffer.Failed()) list.pictures_ = std::move(loaded);
}

void CaptureMapForPictures(const PictureContext& context) {
  if (context.captures.CaptureScreen(context.screen, CaptureSlot::kMap)) {
    context.images.ReleasePictureImageFile(kMapScreenshotName, context.captures);
  }
}

}  // namespace kest
