// The conversion that works channel by channel, and so serves every pair of formats and every option.
#include <algorithm>
#include <array>

#include "media/image/color_tables.h"
#include "media/image/conversion.h"

namespace varur {
namespace {

// The format whose channel fields describe what `LoadValue` gives.
const ColorFormat& ValueFormat(const ColorFormat& format) { return format.IsChannelFormat() ? kFormatARGB32 : format; }

// A packed value as it stands, a palette entry, or channels cut down to 8 bits with the missing ones at full.
std::uint32_t LoadValue(const ColorFormat& format, const std::byte* pixel) {
  if (format.IsPalette()) return format.palette[LoadPixel<1>(pixel)].Argb();
  if (!format.IsChannelFormat()) return LoadPixel(pixel, format.bytesPerPixel);
  const auto channel = [&](int i) {
    return i < format.channelCount ? ClampToByte(LoadChannelAsByte(format, pixel, i)) : 255;
  };
  return MakeColorU8(channel(0), channel(1), channel(2), channel(3)).Argb();
}

// Carries one channel from a source value to its place in a target value, mapping the maximum to the maximum.
class ChannelMap {
 public:
  ChannelMap() = default;
  ChannelMap(const ChannelField& from, const ChannelField& to)
      : from_(to.width == 0 ? ChannelField{} : from), to_(to), growth_(from_.width == 0 ? 0 : to.width - from.width) {}

  std::uint32_t operator()(std::uint32_t source) const {
    const std::uint64_t value = from_.Extract(source);
    const std::uint64_t fitted =
        growth_ <= 0 ? value >> -growth_ : (value << growth_) + value * ((1u << growth_) - 1) / from_.Max();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(fitted, to_.Max())) << to_.shift;
  }

 private:
  ChannelField from_;
  ChannelField to_;
  int growth_ = 0;
};

// Makes a packed target value from a source value and the value that supplies its alpha.
class PixelRecipe {
 public:
  explicit PixelRecipe(const Conversion& c) : fill_(c.To().bytesPerPixel % 2 == 0 ? c.To().unusedMask : 0) {
    const ColorFormat& from = ValueFormat(c.From());
    const ColorFormat& to = c.To();
    if (!c.options.alphaOnly) {
      red_ = {from.red, to.red};
      green_ = {from.green, to.green};
      blue_ = {from.blue, to.blue};
    }
    if (const auto key = c.options.transparentColor) {
      const std::uint32_t code = MakeFormatColorCode(from, {key->red, key->green, key->blue});
      keyMask_ = from.ColorMask();
      key_ = (from.IsPalette() ? from.palette[code].Argb() : code) & keyMask_;
      unlessKey_ = to.alpha.mask;
    } else if (const ChannelField alpha = AlphaField(c); alpha.width != 0) {
      alpha_ = {alpha, to.alpha};
    } else {
      fill_ |= to.alpha.mask;
    }
  }

  std::uint32_t operator()(std::uint32_t value, std::uint32_t alphaValue) const {
    return red_(value) | green_(value) | blue_(value) | alpha_(alphaValue) | fill_ |
           ((value & keyMask_) == key_ ? 0 : unlessKey_);
  }

 private:
  static ChannelField AlphaField(const Conversion& c) {
    if (c.options.redAsAlpha) {
      // Claiming the target's width keeps the value unscaled.
      const ChannelField& red = ValueFormat(c.From()).red;
      return {red.mask, red.shift, red.width == 0 ? 0 : c.To().alpha.width};
    }
    if (!c.options.alphaImage) return ValueFormat(c.From()).alpha;
    const ColorFormat& format = ValueFormat(*c.options.alphaImage->format);
    return format.HasAlpha() ? format.alpha : format.red;
  }

  ChannelMap red_, green_, blue_, alpha_;
  std::uint32_t fill_;
  std::uint32_t key_ = 0;
  std::uint32_t keyMask_ = 0;
  std::uint32_t unlessKey_ = 0;
};

bool IsSkipped(const Conversion& c, const std::byte* pixel) {
  if (!c.options.skippedPixel) return false;
  const ColorFormat& format = ValueFormat(c.From());
  if (format.IsPalette()) return LoadPixel<1>(pixel) == (*c.options.skippedPixel & 0xFF);
  return ((LoadValue(c.From(), pixel) ^ *c.options.skippedPixel) & (format.ColorMask() | format.alpha.mask)) == 0;
}

void ConvertToChannels(const Conversion& c) {
  const ColorFormat& values = ValueFormat(c.From());
  const std::array fields = {values.red, values.green, values.blue, values.alpha};
  const int preciseChannels = c.From().isFloat ? 0 : c.From().channelCount;
  c.ForEachPixel([&](const std::byte* from, std::byte* to, Point) {
    if (IsSkipped(c, from)) return;
    const std::uint32_t value = LoadValue(c.From(), from);
    for (int i = 0; i < c.To().channelCount; ++i) {
      const ChannelField& field = fields[i];
      const float ratio = field.width == 0 ? 1 : static_cast<float>(field.Extract(value)) / field.Max();
      StoreChannel(c.To(), to, i, i < preciseChannels ? LoadChannel(c.From(), from, i) : ratio);
    }
  });
}

// Each target pixel depends on nothing but its packed or indexed source pixel: the case of most texture uploads.
void ConvertEachValue(const Conversion& c, const PixelRecipe& recipe) {
  WithPixelSize(c.To().bytesPerPixel, [&](auto targetSize) {
    if (c.From().IsPalette()) {
      std::array<std::uint32_t, 256> pixels;
      std::ranges::transform(c.From().palette, pixels.begin(), [&](ColorU8 e) { return recipe(e.Argb(), e.Argb()); });
      return c.MapPixels<1, targetSize>([&](std::uint32_t index) { return pixels[index]; });
    }
    WithPixelSize(c.From().bytesPerPixel, [&](auto sourceSize) {
      c.MapPixels<sourceSize, targetSize>([recipe](std::uint32_t value) { return recipe(value, value); });
    });
  });
}

}  // namespace

void ConvertGenerally(const Conversion& c) {
  if (c.To().IsChannelFormat()) return ConvertToChannels(c);

  const PixelRecipe recipe(c);
  const SourcePixels* alphaImage = c.options.alphaImage && !c.options.redAsAlpha ? &*c.options.alphaImage : nullptr;
  if (!alphaImage && !c.options.skippedPixel && !c.From().IsChannelFormat()) return ConvertEachValue(c, recipe);

  c.ForEachPixel([&](const std::byte* from, std::byte* to, Point point) {
    if (IsSkipped(c, from)) return;
    const std::uint32_t value = LoadValue(c.From(), from);
    const std::uint32_t alphaValue = alphaImage ? LoadValue(*alphaImage->format, alphaImage->At(point)) : value;
    StorePixel(to, c.To().bytesPerPixel, recipe(value, alphaValue));
  });
}

}  // namespace varur
