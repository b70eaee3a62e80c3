// One call of the converting blit, as its routes see it.
#pragma once

#include "media/image/pixel_access.h"
#include "media/image/pixel_convert.h"

namespace varur {

struct Conversion {
  TargetPixels target;
  Point at;
  SourcePixels source;
  Rect rect;
  ConvertOptions options;  // Those that cannot apply have been cleared.

  const ColorFormat& From() const { return *source.format; }
  const ColorFormat& To() const { return *target.format; }

  bool ChangesAlpha() const {
    return options.alphaImage || options.transparentColor || options.alphaOnly || options.redAsAlpha;
  }
  bool IsPlain() const { return !ChangesAlpha() && !options.mirror && !options.skippedPixel; }

  const std::byte* SourceRow(int row) const { return source.At({rect.left, rect.top + row}); }
  std::byte* TargetRow(int row) const { return target.At({at.x, at.y + row}); }

  // Calls `visit(sourcePixel, targetPixel, sourcePoint)`. A size of 0 is read from the format.
  template <int kSourceBytes = 0, int kTargetBytes = 0>
  void ForEachPixel(auto visit) const {
    const int sourceStep = kSourceBytes ? kSourceBytes : From().bytesPerPixel;
    const int targetBytes = kTargetBytes ? kTargetBytes : To().bytesPerPixel;
    const int targetStep = options.mirror ? -targetBytes : targetBytes;
    const Rect area = rect;  // Local, since stores through bytes could otherwise change it.
    for (int y = area.top; y < area.bottom; ++y) {
      const std::byte* from = SourceRow(y - area.top);
      std::byte* to = TargetRow(y - area.top) + (options.mirror ? (area.Width() - 1) * targetBytes : 0);
      for (int i = 0; i < area.Width(); ++i) visit(from + i * sourceStep, to + i * targetStep, Point{area.left + i, y});
    }
  }

  // Stores `map(sourceValue)` in every target pixel.
  template <int kSourceBytes, int kTargetBytes>
  void MapPixels(auto map) const {
    ForEachPixel<kSourceBytes, kTargetBytes>([map](const std::byte* from, std::byte* to, Point) {
      StorePixel<kTargetBytes>(to, map(LoadPixel<kSourceBytes>(from)));
    });
  }
};

// Rearranges the bits of a plain conversion between common layouts. False when the pair is not one of them.
bool ConvertDirectly(const Conversion& conversion);

// Works channel by channel, for any pair of formats and every option.
void ConvertGenerally(const Conversion& conversion);

}  // namespace varur
