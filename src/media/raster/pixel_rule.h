// What one target pixel becomes when one colour is drawn onto it. Every drawing call ends here.
//
// Games' looks depend on the exact roundings: weights count in 256ths although they only reach 255, and the packed add
// and subtract are inexact in the lowest bit of green and red.
#pragma once

#include <array>
#include <cstdint>

#include "media/raster/blend_mode.h"

namespace varur::raster {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;

// The value of an alpha or a blend-image weight that plays no part. 255 is one step short of it.
inline constexpr int kWhole = 256;

// A colour channel's place in a pixel.
struct Field {
  int shift;
  int bits;

  constexpr int Max() const { return (1 << bits) - 1; }
  constexpr int Of(std::uint32_t pixel) const { return static_cast<int>(pixel >> shift) & Max(); }
};

enum Channel { kBlue, kGreen, kRed };

struct Rgb565 {
  using Pixel = std::uint16_t;
  static constexpr std::array<Field, 3> kFields{{{0, 5}, {5, 6}, {11, 5}}};
  static constexpr int kAlphaShift = 16;
  static constexpr std::uint32_t kColorBits = 0xFFFF;
  static constexpr std::uint32_t kCarryBits = 0x10820;  // the bit above each field
  static constexpr bool kNarrow = true;
};

struct Xrgb8888 {
  using Pixel = std::uint32_t;
  static constexpr std::array<Field, 3> kFields{{{0, 8}, {8, 8}, {16, 8}}};
  static constexpr int kAlphaShift = 24;
  static constexpr std::uint32_t kColorBits = 0xFFFFFF;
  static constexpr std::uint32_t kCarryBits = 0x1010100;
  static constexpr bool kNarrow = false;
};

// Packs `value(channel)` of the three channels into a pixel.
template <typename Format>
[[gnu::always_inline]] inline std::uint32_t PackChannels(const auto& value) {
  return static_cast<std::uint32_t>(value(kBlue) << Format::kFields[kBlue].shift |
                                    value(kGreen) << Format::kFields[kGreen].shift |
                                    value(kRed) << Format::kFields[kRed].shift);
}

// Adds all channels at once, in one pixel or in a vector of them. The lowest bits of green and red catch the carries,
// so they are ORed instead of added. The carry out of red stays in the fourth byte.
template <typename Format, typename Word>
Word PackedAdd(Word target, Word term) {
  constexpr std::uint32_t kSummed = Format::kColorBits & ~Format::kCarryBits;
  const Word sum = (target & kSummed) + (term & kSummed);
  const Word carries = sum & Format::kCarryBits;
  const Word saturated = carries - (carries >> Format::kFields[kBlue].bits);
  return saturated | sum | ((target | term) & (Format::kColorBits & Format::kCarryBits));
}

// The lowest bits of green and red are set as guards, and a channel that borrows its guard becomes 0. The guards that
// are left stay in the result, so even subtracting nothing changes the pixel.
template <typename Format, typename Word>
Word PackedSubtract(Word target, Word term) {
  const Word difference = (target | Format::kCarryBits) - (term & ~Format::kCarryBits);
  const Word guards = difference & Format::kCarryBits;
  return difference & (guards - (guards >> Format::kFields[kBlue].bits));
}

// `value` times `factor` / 255, toward zero.
constexpr int Scale255(int value, int factor) { return value * factor / 255; }

// The part of the draw state that the arithmetic reads.
struct Blending {
  int param = 255;
  std::uint32_t bright = kWhite;  // 24 bits

  bool Tinted() const { return bright != kWhite; }
  int Bright(Channel channel) const { return Xrgb8888::kFields[channel].Of(bright); }
};

// A colour to draw, with its two weights.
struct Texel {
  std::uint32_t color;
  int alpha = kWhole;
  int wipe = kWhole;  // from the blend image
};

template <typename Format, BlendMode Mode>
class PixelRule {
 public:
  [[gnu::always_inline]] static std::uint32_t Apply(const Blending& blending, std::uint32_t target, Texel texel) {
    const PixelRule rule(blending, target, texel);
    if (Mode == BlendMode::kNone && rule.Unweighted() && !blending.Tinted()) return texel.color;  // all four bytes

    if constexpr (Mode == BlendMode::kAdd || Mode == BlendMode::kSubtract) {
      const std::uint32_t term = PackChannels<Format>([&](Channel c) { return rule.Term(c); });
      return Mode == BlendMode::kAdd ? PackedAdd<Format>(target, term) : PackedSubtract<Format>(target, term);
    } else {
      return (target & ~Format::kColorBits) | PackChannels<Format>([&](Channel c) { return rule.Blended(c); });
    }
  }

 private:
  PixelRule(const Blending& blending, std::uint32_t target, Texel texel)
      : blending_(blending), target_(target), texel_(texel) {}

  bool Unweighted() const { return Weight() == kWhole * kWhole; }
  std::uint32_t Weight() const { return static_cast<std::uint32_t>(texel_.alpha * texel_.wipe); }  // of 2^16
  std::uint32_t WeightWithParam() const { return Weight() * blending_.param; }                     // of 2^24

  int Target(Channel c) const { return Format::kFields[c].Of(target_); }
  int Untinted(Channel c) const {
    return Format::kFields[c].Of(Mode == BlendMode::kInvertSource ? ~texel_.color : texel_.color);
  }
  int Tint(Channel c, int value) const { return blending_.Tinted() ? Scale255(value, blending_.Bright(c)) : value; }
  int Source(Channel c) const { return Tint(c, Untinted(c)); }

  // Goes `weight` / 2^24 of the way, rounding down. The sum is unsigned because it can pass 2^31.
  static int Mix(int from, int to, std::uint32_t weight) {
    return static_cast<int>(((static_cast<std::uint32_t>(from) << 24) + (to - from) * weight) >> 24);
  }

  // With no other weight, 16-bit pixels take the parameter in 255ths and round toward where they were.
  int MixByParam(int from, int to) const {
    if (Format::kNarrow && Unweighted()) return from + Scale255(to - from, blending_.param);
    return Mix(from, to, WeightWithParam());
  }

  [[gnu::always_inline]] int Blended(Channel c) const {
    const int bits = Format::kFields[c].bits;
    const int target = Target(c);
    const int source = Source(c);
    if constexpr (Mode == BlendMode::kNone) {
      return Mix(target, source, Weight() << 8);
    } else if constexpr (Mode == BlendMode::kMultiply) {
      return static_cast<int>(source * target * Weight() >> (bits + 16));
    } else if constexpr (Mode == BlendMode::kMultiplyAlpha) {
      if (c == kGreen && KeepsFineGreen()) return FineGreen(target, source);
      return MixByParam(target, source * target >> bits);
    } else {
      return MixByParam(target, source);
    }
  }

  // In this one case the product of the two greens keeps five more bits.
  bool KeepsFineGreen() const {
    return Format::kNarrow && texel_.alpha != kWhole && texel_.wipe == kWhole && !blending_.Tinted();
  }
  int FineGreen(int target, int source) const {
    return target + (((source * target >> 1) - (target << 5)) * texel_.alpha * blending_.param >> 21);
  }

  // What is added or subtracted.
  [[gnu::always_inline]] int Term(Channel c) const {
    if constexpr (Format::kNarrow) {
      // Without a blend image the alpha comes before the bright colour.
      const int weighted = texel_.wipe == kWhole ? Tint(c, Untinted(c) * texel_.alpha >> 8)
                                                 : static_cast<int>(Source(c) * Weight() >> 16);
      return Scale255(weighted, blending_.param);
    } else {
      if (Unweighted()) return Scale255(Source(c), blending_.param);
      return static_cast<int>(Source(c) * WeightWithParam() >> 24);
    }
  }

  Blending blending_;
  std::uint32_t target_;
  Texel texel_;
};

}  // namespace varur::raster
