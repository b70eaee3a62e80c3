/*
 * Asks the device which DXGI formats it can use and fills a FormatTable with the first fit for
 * each kind of texture and depth buffer. Chooser walks lists of candidates in order of preference,
 * writes the winners straight into the table's arrays and logs them. Some choices build on earlier
 * ones, so the order of the steps in FormatTable::Choose matters. The tables here follow the order
 * of the enums that index them. Two lookups at the end read the same tables, one from a DXGI
 * format to its pixel layout and one from a block code to its format.
 */
#include "media/d3d11/formats.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>

#include "media/base/log.h"

namespace varur::d3d11 {
namespace {

using enum TextureFormat;

// The name leaves out the DXGI_FORMAT_ prefix, which the log messages add themselves.
struct PixelFormat {
  DXGI_FORMAT id;
  const char16_t* name;
  ColorFormat pixels;
};

constexpr PixelFormat kRgb565{DXGI_FORMAT_B5G6R5_UNORM, u"B5G6R5_UNORM", kFormatR5G6B5};
constexpr PixelFormat kArgb1555{DXGI_FORMAT_B5G5R5A1_UNORM, u"B5G5R5A1_UNORM", kFormatA1R5G5B5};
constexpr PixelFormat kArgb4444{DXGI_FORMAT_B4G4R4A4_UNORM, u"B4G4R4A4_UNORM", kFormatA4R4G4B4};
constexpr PixelFormat kRgba8{DXGI_FORMAT_R8G8B8A8_UNORM, u"R8G8B8A8_UNORM", kFormatABGR32};
constexpr PixelFormat kXrgb8{DXGI_FORMAT_B8G8R8X8_UNORM, u"B8G8R8X8_UNORM", kFormatXRGB32};
constexpr PixelFormat kArgb8{DXGI_FORMAT_B8G8R8A8_UNORM, u"B8G8R8A8_UNORM", kFormatARGB32};
constexpr PixelFormat kRgba16{DXGI_FORMAT_R16G16B16A16_UNORM, u"R16G16B16A16_UNORM", IntegerChannelFormat(4, 16)};
constexpr PixelFormat kRgba16F{DXGI_FORMAT_R16G16B16A16_FLOAT, u"R16G16B16A16_FLOAT", FloatChannelFormat(4, 16)};
constexpr PixelFormat kRgba32F{DXGI_FORMAT_R32G32B32A32_FLOAT, u"R32G32B32A32_FLOAT", FloatChannelFormat(4, 32)};
constexpr PixelFormat kR8{DXGI_FORMAT_R8_UNORM, u"R8_UNORM", IntegerChannelFormat(1, 8)};
constexpr PixelFormat kR16{DXGI_FORMAT_R16_UNORM, u"R16_UNORM", IntegerChannelFormat(1, 16)};
constexpr PixelFormat kR16F{DXGI_FORMAT_R16_FLOAT, u"R16_FLOAT", FloatChannelFormat(1, 16)};
constexpr PixelFormat kR32F{DXGI_FORMAT_R32_FLOAT, u"R32_FLOAT", FloatChannelFormat(1, 32)};
constexpr PixelFormat kRg8{DXGI_FORMAT_R8G8_UNORM, u"R8G8_UNORM", IntegerChannelFormat(2, 8)};
constexpr PixelFormat kRg16{DXGI_FORMAT_R16G16_UNORM, u"R16G16_UNORM", IntegerChannelFormat(2, 16)};
constexpr PixelFormat kRg16F{DXGI_FORMAT_R16G16_FLOAT, u"R16G16_FLOAT", FloatChannelFormat(2, 16)};
constexpr PixelFormat kRg32F{DXGI_FORMAT_R32G32_FLOAT, u"R32G32_FLOAT", FloatChannelFormat(2, 32)};

// FormatToColorFormat searches this list, so a format added above must be added here too, or its
// layout is not found.
constexpr const PixelFormat* kPixelFormats[] = {&kRgb565, &kArgb1555, &kArgb4444, &kRgba8, &kXrgb8, &kArgb8,
                                                &kRgba16, &kRgba16F,  &kRgba32F,  &kR8,    &kR16,   &kR16F,
                                                &kR32F,   &kRg8,      &kRg16,     &kRg16F, &kRg32F};

// The best first; a shorter list ends in nulls.
using Candidates = std::array<const PixelFormat*, 4>;

// In the order of TextureFormat, from kFourInt16 and again from kDrawableFourInt16.
constexpr std::pair<const char16_t*, Candidates> kChannelKinds[] = {
    {u"ABGR 整数 16", {&kRgba16}},
    {u"ABGR 浮動小数点 16", {&kRgba16F}},
    {u"ABGR 浮動小数点 32", {&kRgba32F, &kRgba16F}},
    {u"１チャンネル整数 8", {&kR8, &kRg8, &kRgba8}},
    {u"１チャンネル整数 16", {&kR16, &kRg16, &kRgba16}},
    {u"１チャンネル浮動小数点 16", {&kR16F, &kRg16F, &kRgba16F, &kRgba32F}},
    {u"１チャンネル浮動小数点 32", {&kR32F, &kRg32F, &kRgba32F, &kRgba16F}},
    {u"２チャンネル整数 8", {&kRg8, &kRgba8}},
    {u"２チャンネル整数 16", {&kRg16, &kRgba16}},
    {u"２チャンネル浮動小数点 16", {&kRg16F, &kRgba16F, &kRgba32F}},
    {u"２チャンネル浮動小数点 32", {&kRg32F, &kRgba32F, &kRgba16F}}};

// A kind without a name is not asked of the device; its textures take an uncompressed format
// instead.
struct BlockKind {
  const char16_t* title;
  DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
  const char16_t* name = nullptr;
};

// In the order of BlockCode, and of TextureFormat from kDxt1.
constexpr BlockKind kBlockKinds[] = {{u"ＤＸＴ１", DXGI_FORMAT_BC1_UNORM, u"BC1_UNORM"},
                                     {u"ＤＸＴ２"},
                                     {u"ＤＸＴ３", DXGI_FORMAT_BC2_UNORM, u"BC2_UNORM"},
                                     {u"ＤＸＴ４"},
                                     {u"ＤＸＴ５", DXGI_FORMAT_BC3_UNORM, u"BC3_UNORM"},
                                     {u"BC7_UNORM ", DXGI_FORMAT_BC7_UNORM, u"BC7_UNORM"},
                                     {u"BC7_UNORM_SRGB ", DXGI_FORMAT_BC7_UNORM_SRGB, u"BC7_UNORM_SRGB"}};

constexpr UINT kSampled = D3D11_FORMAT_SUPPORT_TEXTURE2D;
// Supports wants all of these bits, so a format that can be sampled but not drawn to is passed
// over.
constexpr UINT kDrawable = D3D11_FORMAT_SUPPORT_TEXTURE2D | D3D11_FORMAT_SUPPORT_RENDER_TARGET;

}  // namespace

// Lives for one call of FormatTable::Choose. As a nested class it may write the table's private
// arrays.
class FormatTable::Chooser {
 public:
  Chooser(ID3D11Device& device, FormatTable& table) : device_(device), table_(table) {}

  // The formats and name outlive each choice, so a depth that the device lacks takes the last one
  // found. With D32_FLOAT but no D24_UNORM_S8_UINT, the 24 bit entry stays at D16_UNORM and the 32
  // bit entry gets D32_FLOAT; the other way round, both get D24_UNORM_S8_UINT.
  void Depths() {
    DepthFormats formats;
    const char16_t* name = u"D16_UNORM";
    const auto choose = [&](DepthFormat depth, int bits, DepthFormats better, const char16_t* betterName) {
      if (Supports(better.depthView, D3D11_FORMAT_SUPPORT_DEPTH_STENCIL)) formats = better, name = betterName;
      table_.depth_[std::to_underlying(depth)] = formats;
      AddLogFormatU16(u"%dbit Zバッファフォーマットは DXGI_FORMAT_%s です", bits, name);
    };
    // D16_UNORM is offered against itself, so this entry is D16_UNORM whatever the device answers.
    choose(DepthFormat::k16, 16, formats, name);
    // The texture is typeless because the depth view and the shader's view read the same bits
    // under different formats.
    choose(DepthFormat::k24, 24,
           {DXGI_FORMAT_R24G8_TYPELESS, DXGI_FORMAT_R24_UNORM_X8_TYPELESS, DXGI_FORMAT_D24_UNORM_S8_UINT},
           u"D24_UNORM_S8_UINT");
    choose(DepthFormat::k32, 32, {DXGI_FORMAT_R32_TYPELESS, DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_D32_FLOAT},
           u"D32_FLOAT");
  }

  void Colors() {
    // Palettes are expanded on the way in.
    std::fill(&Entry(kPalette4), &Entry(kRgb16), kRgba8.id);
    // Where no candidate is supported, the entry gets the fallback without asking the device about
    // it, so each format chosen here has an entry.
    const auto choose = [&](TextureFormat format, const char16_t* title, Candidates candidates,
                            const PixelFormat& otherwise = kRgba8) -> const PixelFormat& {
      const PixelFormat* const found = FirstSupported(candidates, kSampled);
      Store(Entry(format), title, found ? *found : otherwise);
      return found ? *found : otherwise;
    };
    // What 16 bit colour got is the fallback for 32 bit colour: without B8G8R8X8_UNORM, kRgb32
    // becomes B5G6R5_UNORM if that was found, and R8G8B8A8_UNORM if neither 16 bit format was.
    const PixelFormat& shallow = choose(kRgb16, u"16bit ", {&kRgb565, &kArgb1555});
    choose(kRgb32, u"32bit ", {&kXrgb8}, shallow);
    choose(kAlpha16, u"アルファ付き 16bit ", {&kArgb4444});
    // An empty list finds nothing, so this is R8G8B8A8_UNORM on each device.
    choose(kAlpha32, u"アルファ付き 32bit ", {});
    choose(kAlphaTest16, u"アルファテスト用 16bit ", {&kArgb1555});
    choose(kAlphaTest32, u"アルファテスト用 32bit ", {});
  }

  void Blocks() {
    for (int index = 0; const BlockKind& kind : kBlockKinds) {
      const bool supported = kind.name && Supports(kind.format, kSampled);
      // Blocks that cannot be used as they are get the format for their expanded pixels, read from
      // entries that Colors has filled. DXT1 has at most one bit of alpha, so it takes the 16 bit
      // alpha test format; the others take the 32 bit one with alpha.
      const DXGI_FORMAT expanded = Entry(index == 0 ? kAlphaTest16 : kAlpha32);
      // The index moves on here, so the test for DXT1 above must come before this line.
      Entry(kDxt1, index++) = supported ? kind.format : expanded;
      AddLogFormatU16(u"%sテクスチャフォーマットは%s", kind.title,
                      supported ? Format(u" DXGI_FORMAT_%s です", kind.name) : u"使えません");
    }
  }

  // Runs once for sampled and once for drawable textures, over the same kinds but from another
  // first entry. Where no candidate fits, the entry is not written and stays DXGI_FORMAT_UNKNOWN
  // in a fresh table.
  void Channels(TextureFormat first, UINT use) {
    for (int index = 0; const auto& [kind, candidates] : kChannelKinds) {
      // Only titles that begin with a Latin letter are set off by a space from the Japanese before
      // them.
      const char16_t* const gap = kind[0] == u'A' ? u" " : u"";
      const std::u16string title =
          Format(u"%s%s%s ビット型", use == kDrawable ? u"描画用" : u"", use == kDrawable ? gap : u"", kind);
      if (const PixelFormat* const found = FirstSupported(candidates, use)) {
        Store(Entry(first, index), title, *found);
      } else {
        AddLogFormatU16(u"使用できる%s%sカラーフォーマットがありませんでした",
                        use == kSampled && index == 0 ? gap : u"", title);
      }
      ++index;
    }
  }

  // Unlike Colors, this has no fallback beyond its lists: if nothing in a list can be drawn to,
  // the entry is left as it was.
  void DrawableColors() {
    const auto choose = [&](TextureFormat format, const char16_t* kind, Candidates candidates) {
      if (const PixelFormat* const found = FirstSupported(candidates, kDrawable)) {
        Store(Entry(format), Format(u"描画用%s", kind), *found);
      } else {
        AddLogFormatU16(u"使用できる%s描画可能カラーフォーマットが見つかりませんでした", kind);
      }
    };
    choose(kDrawableRgb16, u" 16bit ", {&kRgb565, &kXrgb8, &kRgba8});
    choose(kDrawableRgb32, u" 32bit ", {&kXrgb8, &kRgba8});
    choose(kDrawableAlpha32, u"アルファ付き 32bit ", {&kRgba8});
  }

 private:
  // Counts on from the first entry, so the enumerators of one run must stay consecutive and in the
  // order of the table that is walked.
  DXGI_FORMAT& Entry(TextureFormat first, int offset = 0) {
    return table_.textures_[std::to_underlying(first) + offset];
  }

  static void Store(DXGI_FORMAT& entry, std::u16string_view title, const PixelFormat& format) {
    entry = format.id;
    AddLogFormatU16(u"%sカラーフォーマットは DXGI_FORMAT_%s です", title, format.name);
  }

  // A failed query counts as no support.
  bool Supports(DXGI_FORMAT format, UINT use) const {
    UINT support = 0;
    return device_.CheckFormatSupport(format, &support) == S_OK && (support & use) == use;
  }

  // Skips the nulls that fill up a short list. A one channel 8 bit target tries R8, then R8G8,
  // then R8G8B8A8, and so may end up with more channels than were asked for.
  const PixelFormat* FirstSupported(const Candidates& candidates, UINT use) const {
    for (const PixelFormat* const candidate : candidates) {
      if (candidate && Supports(candidate->id, use)) return candidate;
    }
    return nullptr;
  }

  ID3D11Device& device_;
  FormatTable& table_;
};

void FormatTable::Choose(ID3D11Device& device) {
  AddLogFormatU16(u"画面のフォーマットは DXGI_FORMAT_%s です", kRgba8.name);
  Chooser choose(device, *this);
  // Colors must come before Blocks, which copies two of its entries; the other steps do not read
  // each other's results.
  choose.Depths();
  choose.Colors();
  choose.Blocks();
  choose.Channels(kFourInt16, kSampled);
  choose.DrawableColors();
  choose.Channels(kDrawableFourInt16, kDrawable);
}

DXGI_FORMAT FormatTable::For(TextureFormat format) const {
  // The cast turns a negative value into a huge index, so the one comparison below catches both
  // ends.
  const auto index = static_cast<std::size_t>(format);
  return index < textures_.size() ? textures_[index] : DXGI_FORMAT_UNKNOWN;
}

// The result points into the constant tables above, so it stays valid and is not the caller's to
// free.
const ColorFormat* FormatToColorFormat(DXGI_FORMAT format) {
  const auto found = std::ranges::find(kPixelFormats, format, &PixelFormat::id);
  return found != std::end(kPixelFormats) ? &(*found)->pixels : nullptr;
}

DXGI_FORMAT FormatOfBlocks(BlockCode code) {
  // Codes are one ahead of the table: code 1 is entry 0, DXT1. DXT2 and DXT4 have no format there
  // and give DXGI_FORMAT_UNKNOWN.
  return code == BlockCode::kNone ? DXGI_FORMAT_UNKNOWN : kBlockKinds[std::to_underlying(code) - 1].format;
}

}  // namespace varur::d3d11
