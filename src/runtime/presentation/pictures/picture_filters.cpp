/*
 * Keeps a picture's filters as a list of codes and values, and lays them on a private copy of its
 * image, since the image itself may be shared with other pictures. Add appends to the list, and
 * the work waits for Apply, which makes the copy, runs the filters still due and returns the copy
 * for drawing. A change in the image's version starts the list over on a new copy. Saves hold the
 * list alone.
 */
#include "runtime/presentation/pictures/picture_filters.h"

#include <algorithm>
#include <optional>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph_filter.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/mask.h"
#include "media/graphics/system.h"
#include "runtime/presentation/pictures/tween.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using varur::OwnedHandle;

// Saves count the kinds of filter from this code.
constexpr int kFirstFilterCode = static_cast<int>(PictureEffectCode::kTurnHue);

// The second number grows faster than the strength: 10 gives a width of 16 and 10 * 11 * 10 =
// 1100. The clamp makes a negative strength come out as 0, and from 16 up just the other factor
// still grows.
varur::filter::Gauss Blur(int strength) {
  const int pixelWidth = strength < 8 ? 8 : strength < 12 ? 16 : 32;
  return {pixelWidth, ToInt(std::clamp(strength, 0, 16) * (strength + 1.0) * 10)};
}

std::optional<varur::GraphFilter> FilterFor(PictureEffectCode code, const std::array<int, 4>& values) {
  namespace filter = varur::filter;
  using enum PictureEffectCode;
  const auto level = [&](int index) { return std::clamp(values[index], 0, 255); };
  switch (code) {
    // A turn of 0 or more is brought into -180 to 179, so 270 becomes -90.
    case kTurnHue: return filter::Hsb{0, (values[0] % 360 + 180) % 360 - 180, values[1], values[2]};
    case kSetHue: return filter::Hsb{1, values[0], values[1], values[2]};
    case kBlur: return Blur(values[0]);
    case kInvert: return filter::Invert{};
    case kLevels: return filter::Level{level(0), level(1), 100, level(2), level(3)};
    default: return std::nullopt;
  }
}

OwnedHandle DrawCopy(const DividedGraphic& graphic, bool alpha) {
  OwnedHandle copy(varur::CreateDrawableScreenGraph(graphic.ImageSize(), alpha));
  if (!copy) return copy;
  const int target = varur::GetDrawTargetScreen();
  // The mask screen would cut into the copy, so it is off while drawing and put back afterwards
  // along with the draw target.
  const bool masked = varur::GetMaskScreenEnabled();
  varur::EnableMaskScreen(false);
  varur::SetDrawTargetScreen(copy.Get());
  varur::SetBlendModeAndParam(varur::BlendMode::kNone, 255);
  varur::SetBrightnessColor(255, 255, 255);
  varur::DrawGraphAt({}, graphic.Whole(), true);
  varur::SetDrawTargetScreen(target);
  varur::EnableMaskScreen(masked);
  return copy;
}

// In software a draw target has no alpha, so there a file is read again.
OwnedHandle MakePrivateImage(const PictureImage& image) {
  // A capture has no file to read again, so it is drawn even in software.
  const bool software = varur::GetGraphicsApi() == varur::GraphicsApi::kSoftware;
  return software && !image.capture ? LoadPictureImageUncached(image.name) : DrawCopy(image.graphic, !software);
}

}  // namespace

// The fourth value is the command's frame count, taken in frames of the game's own rate as every effect's is: at 30
// frames a second the levels' highest output is half the number given.
PictureFilters::PictureFilters(const PictureFilters& other) {
  // The new state starts at version 0, which no loaded image has, so the first Apply makes a copy
  // of its own.
  if (other.state_) state_.emplace().list = other.state_->list;
}

void PictureFilters::Add(const PictureEffect& effect) {
  const int frames = effect.frames >= 2 ? effect.frames / FrameDivisor() : effect.frames;
  State& state = state_ ? *state_ : state_.emplace();
  state.list.push_back({effect.code, {effect.value1, effect.value2, effect.value3, frames}});
}

const DividedGraphic& PictureFilters::Apply(const PictureImage& image) {
  if (!state_ || state_->list.empty()) return image.graphic;
  State& state = *state_;
  if (state.copiedVersion != image.version) {
    state.copy = DividedGraphic(MakePrivateImage(image), image.graphic.Counts());
    state.copiedVersion = image.version;
    state.applied = 0;
  }
  // Without a copy the picture shows unfiltered. The version is already noted, so the next try
  // waits for a reload.
  if (state.copy.Whole() == varur::kNoHandle) return image.graphic;
  // The count outlives the call: a filter added later goes on top of the earlier ones, and none
  // runs twice on the same copy.
  for (; state.applied < state.list.size(); ++state.applied) {
    const Entry& entry = state.list[state.applied];
    if (const auto filter = FilterFor(entry.code, entry.values)) varur::FilterGraphInPlace(state.copy.Whole(), *filter);
  }
  return state.copy;
}

// An entry is stored as a list of its own: the kind, then the values.
void Visit(SaveBuffer& buffer, PictureFilters& filters) {
  std::vector<PictureFilters::Entry> none;
  // Writing a picture without filters goes through the empty list, so saving gives it no state.
  auto& list = filters.state_ ? filters.state_->list : buffer.Reading() ? filters.state_.emplace().list : none;
  buffer.List(list, [&](PictureFilters::Entry& entry) {
    std::vector<int> stored(entry.values.begin(), entry.values.end());
    stored.insert(stored.begin(), static_cast<int>(entry.code) - kFirstFilterCode);
    buffer(stored);
    buffer.Require(!stored.empty());
    // Pads a short list with zeros and cuts a long one, so the reads below stay in bounds even
    // after a failure.
    stored.resize(1 + entry.values.size());
    entry.code = static_cast<PictureEffectCode>(ToInt(stored.front()) + kFirstFilterCode);
    std::copy(stored.begin() + 1, stored.end(), entry.values.begin());
  });
}

}  // namespace kest
