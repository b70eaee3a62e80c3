// What the game does to the mask screen. Every step since the last clear is kept, to do it again after a lost device.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "media/base/geometry.h"
#include "media/base/owned_handle.h"
#include "media/graphics/mask.h"

namespace kest {

enum class MaskAnchor { kTopLeft, kCenter };

class TransitionMaskCache {
 public:
  // Makes the mask screen unless it is there. Making it switches masked drawing on.
  void CreateMaskScreen();
  bool MaskScreenCreated() const { return maskScreenCreated_; }

  // The setting of a tile layer, character or picture: 0 draws it without the mask screen, 1 through it, and any other
  // value as what was drawn before.
  void SelectMasking(int setting) const;

  void Clear(bool holdBack);
  // Stamps an image at a position in game pixels, with kAnd or kOr; another mode only loads it. A file that cannot be
  // loaded is reported once.
  void LoadTransitionMask(std::string_view fileName, varur::Point at, varur::MaskCombine mode, MaskAnchor anchor);

  // Also opens the whole mask screen.
  void FreeAllTransitionMasks();
  void ReplayMaskEffects();

 private:
  struct Stamp {
    std::string fileName;
    varur::Point at;  // In drawn pixels.
    varur::MaskCombine mode;
  };

  int FindOrLoad(std::string_view fileName);

  bool maskScreenCreated_ = false;
  std::map<std::string, varur::OwnedHandle, std::less<>> masksByName_;
  bool clearedToHoldBack_ = false;
  std::vector<Stamp> stamps_;
};

}  // namespace kest
