// The filters of one picture, and the private copy of its image that they have been applied to.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "runtime/data/save_buffer.h"
#include "runtime/presentation/pictures/held_apart.h"
#include "runtime/presentation/pictures/picture_command.h"
#include "runtime/presentation/pictures/picture_image_cache.h"

namespace kest {

// The copy is made when it is first drawn, and again when the shared image has been reloaded. Copying, saving and
// loading a picture therefore deal with the list alone. Most pictures have no filter, so theirs take no more room in
// the picture than a pointer.
class PictureFilters {
 public:
  PictureFilters() = default;
  PictureFilters(const PictureFilters& other);
  PictureFilters& operator=(const PictureFilters& other) { return *this = PictureFilters(other); }
  PictureFilters(PictureFilters&&) = default;
  PictureFilters& operator=(PictureFilters&&) = default;

  // `effect` is one of the five filter effects.
  void Add(const PictureEffect& effect);
  // Must be called before the picture changes to another image.
  void Clear() { *this = {}; }

  // `image` with every filter applied. May change the blend mode and the brightness.
  const DividedGraphic& Apply(const PictureImage& image);

  friend void Visit(SaveBuffer& buffer, PictureFilters& filters);

 private:
  struct Entry {
    PictureEffectCode code{};
    std::array<int, 4> values{};
  };

  struct State {
    std::vector<Entry> list;
    DividedGraphic copy;
    int copiedVersion = 0;
    std::size_t applied = 0;
  };

  HeldApart<State> state_;  // None until a filter is added or read.
};

}  // namespace kest
