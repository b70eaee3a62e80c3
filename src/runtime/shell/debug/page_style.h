// The look that the picture pages and the variable pages share.
#pragma once

#include "runtime/shell/overlay.h"
#include "runtime/support/game_profile.h"

namespace kest::page {

inline constexpr Rgb kHeadingColor{255, 255, 111};
inline constexpr int kVeilOpacity = 190;
inline constexpr int kBottomMargin = 28;  // No entry begins within it.

inline void DarkenScreen() { overlay::Fill(ScreenRect(), overlay::kBlack, kVeilOpacity); }

// `thumb` is the part of the track that stands for the present page.
inline void DrawScrollBar(const varur::Rect& track, const varur::Rect& thumb) {
  overlay::Outline(track, {225, 225, 255}, kVeilOpacity);
  overlay::Fill(thumb, {125, 125, 255}, kVeilOpacity);
}

// How far along a track the entry `index` of `count` lies.
constexpr int AlongTrack(int length, int index, int count) {
  return count > 0 ? static_cast<int>(std::int64_t{length} * index / count) : 0;
}

}  // namespace kest::page
