/*
 * Keeps mask images by file name and stamps them on the library's mask screen. Clear starts a
 * fresh list of stamps, LoadTransitionMask adds to it in order, and ReplayMaskEffects rebuilds the
 * screen from the last clear and that list. Clearing and stamping make the mask screen if needed,
 * while SelectMasking does nothing until it exists.
 */
#include "runtime/presentation/screen/transition_masks.h"

#include <algorithm>

#include "runtime/presentation/screen/graphic_cache.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using varur::MaskCombine;

constexpr int kLeftmostStamp = -9998;

// Clamping before the multiplication keeps the product within int for scales up to 2147.
int ToDrawnPixels(int gamePixels) { return std::clamp(gamePixels, -1'000'000, 1'000'000) * DrawScale(); }

varur::OwnedHandle LoadMask(std::string_view fileName) {
  const auto path = ResolveGamePath(fileName, PathUse::kAsset);
  if (!path) return {};
  varur::OwnedHandle mask(varur::CreateMaskFromImageFile(*path));
  if (!mask) ReportMissingImage(fileName);
  return mask;
}

}  // namespace

void TransitionMaskCache::CreateMaskScreen() {
  if (maskScreenCreated_) return;
  varur::SetupMaskScreen();
  maskScreenCreated_ = true;
}

void TransitionMaskCache::SelectMasking(int setting) const {
  if (!maskScreenCreated_ || (setting != 0 && setting != 1)) return;
  // Switching ends the back end's batch, and this is asked before every sprite and tile row.
  const bool masked = setting == 1;
  if (masked != varur::GetMaskScreenEnabled()) varur::EnableMaskScreen(masked);
}

void TransitionMaskCache::Clear(bool holdBack) {
  CreateMaskScreen();
  varur::ClearMaskScreenTo(holdBack);
  clearedToHoldBack_ = holdBack;
  stamps_.clear();
}

void TransitionMaskCache::LoadTransitionMask(std::string_view fileName, varur::Point at, MaskCombine mode,
                                             MaskAnchor anchor) {
  CreateMaskScreen();
  const int mask = FindOrLoad(fileName);
  const auto size = varur::GetMaskHandleSize(mask);
  // Without a size nothing is stamped or recorded, though the name is in the cache by now.
  if (!size || (mode != MaskCombine::kAnd && mode != MaskCombine::kOr)) return;

  at = {ToDrawnPixels(at.x), ToDrawnPixels(at.y)};
  // The mask's size is not scaled, so it is halved after the position is: at scale 2, x = 100 and
  // a width of 64 give 200 - 32 = 168.
  if (anchor == MaskAnchor::kCenter) at = at - varur::Point{size->width / 2, size->height / 2};
  at.x = std::max(at.x, kLeftmostStamp);
  varur::ApplyMaskToMaskScreen(at, mask, mode);
  stamps_.push_back({std::string(fileName), at, mode});
}

int TransitionMaskCache::FindOrLoad(std::string_view fileName) {
  auto found = masksByName_.find(fileName);
  // A failed load is kept as an empty handle, so the file is not tried again until the cache is
  // cleared.
  if (found == masksByName_.end()) found = masksByName_.emplace(fileName, LoadMask(fileName)).first;
  return found->second.Get();
}

void TransitionMaskCache::FreeAllTransitionMasks() {
  masksByName_.clear();
  if (maskScreenCreated_) Clear(false);
}

void TransitionMaskCache::ReplayMaskEffects() {
  // Read before the release, because making the screen anew switches masking on; the last step
  // puts the old setting back.
  const bool wasMasking = maskScreenCreated_ && varur::GetMaskScreenEnabled();
  masksByName_.clear();
  varur::ReleaseMaskScreen();
  varur::SetupMaskScreen();
  maskScreenCreated_ = true;

  varur::ClearMaskScreenTo(clearedToHoldBack_);
  // A copy, because a report of a missing file lets the game be reset meanwhile.
  for (const Stamp& stamp : std::vector(stamps_)) {
    // Stamped directly, since LoadTransitionMask would scale and anchor the position a second time
    // and add to the list.
    varur::ApplyMaskToMaskScreen(stamp.at, FindOrLoad(stamp.fileName), stamp.mode);
  }
  varur::EnableMaskScreen(wasMasking);
}

}  // namespace kest
