/*
 * Picks a D3DFORMAT that the device supports for each kind of texture and depth buffer, and maps
 * formats to pixel layouts and block codes. FormatTable::Choose runs a Chooser over lists of
 * candidates and logs the outcome. The basic colours come first, because palettes and block
 * formats fall back on those entries. Only a missing basic colour format makes Choose fail; a
 * missing channel or drawable format stays D3DFMT_UNKNOWN. Afterwards the For overloads just look
 * the choices up.
 */
#include "media/d3d9/formats.h"

#include <algorithm>
#include <string>

#include "media/graphics/device_log.h"

namespace varur::d3d9 {
namespace {

using enum TextureFormat;

// The name goes into log lines, and a pointer to pixels is handed out by ColorFormatOfD3DFormat.
struct KnownFormat {
  D3DFORMAT id;
  const char16_t* name;
  ColorFormat pixels;
};

// The first kExplicitFormatCount are those that GraphCreateSettings::platformFormat names, from 1 on.
constexpr int kExplicitFormatCount = 22;
// Row order is part of the interface: number 1 is R8G8B8 and number 22 is A32B32G32R32F. A row
// inserted among them would renumber the rest, so others go at the end. Each colour candidate used
// below needs a row, because Store reads the name without a null check.
constexpr KnownFormat kKnownFormats[] = {
    {D3DFMT_R8G8B8, u"R8G8B8", kFormatRGB24},
    {D3DFMT_A8R8G8B8, u"A8R8G8B8", kFormatARGB32},
    {D3DFMT_X8R8G8B8, u"X8R8G8B8", kFormatXRGB32},
    {D3DFMT_R5G6B5, u"R5G6B5", kFormatR5G6B5},
    {D3DFMT_X1R5G5B5, u"X1R5G5B5", kFormatX1R5G5B5},
    {D3DFMT_A1R5G5B5, u"A1R5G5B5", kFormatA1R5G5B5},
    {D3DFMT_A4R4G4B4, u"A4R4G4B4", kFormatA4R4G4B4},
    {D3DFMT_R3G3B2, u"R3G3B2", PackedFormat(8, 0xE0, 0x1C, 0x03)},
    {D3DFMT_A8R3G3B2, u"A8R3G3B2", PackedFormat(16, 0xE0, 0x1C, 0x03, 0xFF00)},
    {D3DFMT_X4R4G4B4, u"X4R4G4B4", kFormatX4R4G4B4},
    {D3DFMT_A2B10G10R10, u"A2B10G10R10", PackedFormat(32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000)},
    {D3DFMT_G16R16, u"G16R16", IntegerChannelFormat(2, 16)},
    {D3DFMT_A8B8G8R8, u"A8B8G8R8", kFormatABGR32},
    {D3DFMT_X8B8G8R8, u"X8B8G8R8", kFormatXBGR32},
    {D3DFMT_A2R10G10B10, u"A2R10G10B10", PackedFormat(32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000)},
    {D3DFMT_A16B16G16R16, u"A16B16G16R16", IntegerChannelFormat(4, 16)},
    {D3DFMT_R16F, u"R16F", FloatChannelFormat(1, 16)},
    {D3DFMT_G16R16F, u"G16R16F", FloatChannelFormat(2, 16)},
    {D3DFMT_A16B16G16R16F, u"A16B16G16R16F", FloatChannelFormat(4, 16)},
    {D3DFMT_R32F, u"R32F", FloatChannelFormat(1, 32)},
    {D3DFMT_G32R32F, u"G32R32F", FloatChannelFormat(2, 32)},
    {D3DFMT_A32B32G32R32F, u"A32B32G32R32F", FloatChannelFormat(4, 32)},
    {D3DFMT_L8, u"L8", IntegerChannelFormat(1, 8)},
    {D3DFMT_A8L8, u"A8L8", IntegerChannelFormat(2, 8)},
    {D3DFMT_V8U8, u"V8U8", IntegerChannelFormat(2, 8)},
    {D3DFMT_L16, u"L16", IntegerChannelFormat(1, 16)}};

// In the order of BlockCode, and of TextureFormat from kDxt1.
constexpr D3DFORMAT kBlockFormats[] = {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5};

// The best first; a shorter list ends in D3DFMT_UNKNOWN.
using Candidates = std::array<D3DFORMAT, 4>;

// D3DFMT_UNKNOWN is 0, so a drawable list that is left out starts with it; Channels takes that as
// a sign to use the common list.
struct ChannelKind {
  const char16_t* title;
  Candidates candidates;
  Candidates drawableCandidates{};  // where they differ
};

// In the order of TextureFormat, from kFourInt16 and again from kDrawableFourInt16.
constexpr ChannelKind kChannelKinds[] = {
    {u"ABGR 整数 16", {D3DFMT_A16B16G16R16}},
    {u"ABGR 浮動小数点 16", {D3DFMT_A16B16G16R16F}},
    {u"ABGR 浮動小数点 32", {D3DFMT_A32B32G32R32F, D3DFMT_A16B16G16R16F}},
    {u"１チャンネル整数 8", {D3DFMT_A8R8G8B8}, {D3DFMT_L8, D3DFMT_A8L8, D3DFMT_A8R8G8B8}},
    {u"１チャンネル整数 16", {D3DFMT_G16R16, D3DFMT_A16B16G16R16}, {D3DFMT_L16, D3DFMT_G16R16, D3DFMT_A16B16G16R16}},
    {u"１チャンネル浮動小数点 16", {D3DFMT_R16F, D3DFMT_G16R16F, D3DFMT_A16B16G16R16F, D3DFMT_A32B32G32R32F}},
    {u"１チャンネル浮動小数点 32", {D3DFMT_R32F, D3DFMT_G32R32F, D3DFMT_A32B32G32R32F, D3DFMT_A16B16G16R16F}},
    {u"２チャンネル整数 8", {D3DFMT_A8R8G8B8}, {D3DFMT_A8L8, D3DFMT_A8R8G8B8}},
    {u"２チャンネル整数 16", {D3DFMT_G16R16, D3DFMT_A16B16G16R16}},
    {u"２チャンネル浮動小数点 16", {D3DFMT_G16R16F, D3DFMT_A16B16G16R16F, D3DFMT_A32B32G32R32F}},
    {u"２チャンネル浮動小数点 32", {D3DFMT_G32R32F, D3DFMT_A32B32G32R32F, D3DFMT_A16B16G16R16F}}};

constexpr DWORD kSampled = 0;
constexpr DWORD kDrawable = D3DUSAGE_RENDERTARGET;

// Null for a format without a row, such as the DXT ones.
const KnownFormat* Find(D3DFORMAT format) {
  const auto found = std::ranges::find(kKnownFormats, format, &KnownFormat::id);
  return found != std::end(kKnownFormats) ? found : nullptr;
}

void LogScreenFormat(D3DFORMAT format) {
  // An unexpected back buffer is only logged, and the choice goes on. Find is dereferenced just
  // for these three, which all have rows.
  const bool known = format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
  if (!known) AddLogFormatU16(u"バックバッファが対応していないフォーマット %d です", format);
  AddLogFormatU16(u"画面のフォーマットは %s です", known ? Format(u"D3DFMT_%s", Find(format)->name) : u"");
}

}  // namespace

// Nested so that it can fill the table's private arrays. It holds references to the table and the
// support test, and lives only for one call of Choose.
class FormatTable::Chooser {
 public:
  Chooser(FormatTable& table, const SupportTest& supports) : table_(table), supports_(supports) {}

  void Depths() {
    const auto choose = [&](DepthFormat depth, int bits, Candidates candidates) {
      // D16 is the last resort and is taken without a test. A device with neither D24X8 nor D32
      // thus gets D16 for all three depths.
      const D3DFORMAT format = FirstSupported(candidates, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D16);
      table_.depth_[std::to_underlying(depth)] = format;
      AddLogFormatU16(u"%dbit Zバッファフォーマットは D3DFMT_%s です", bits,
                      format == D3DFMT_D32     ? u"D32"
                      : format == D3DFMT_D24X8 ? u"D24X8"
                                               : u"D16");
    };
    // An empty list goes straight to D16.
    choose(DepthFormat::k16, 16, {});
    choose(DepthFormat::k24, 24, {D3DFMT_D24X8, D3DFMT_D32});
    choose(DepthFormat::k32, 32, {D3DFMT_D32, D3DFMT_D24X8});
  }

  bool Colors() {
    const auto choose = [&](TextureFormat kind, std::u16string_view title, Candidates candidates,
                            D3DFORMAT otherwise = D3DFMT_UNKNOWN) {
      return Store(Entry(kind), title, FirstSupported(candidates, kSampled, otherwise)) ||
             Fail(u"使用できる%s%sカラーフォーマットが見つかりませんでした", kind == kRgb16 ? u" " : u"", title);
    };
    // The chain stops at the first kind without a format. 16-bit colour has to be settled before
    // 32-bit, which falls back on it: without X8R8G8B8, kRgb32 takes over R5G6B5 or X1R5G5B5.
    return choose(kRgb16, u"16bit ", {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}) &&
           choose(kRgb32, u"32bit ", {D3DFMT_X8R8G8B8}, Entry(kRgb16)) &&
           choose(kAlpha16, u"アルファ付き 16bit ", {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8}) &&
           choose(kAlpha32, u"アルファ付き 32bit ", {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}) &&
           choose(kAlphaTest16, u"アルファテスト用 16bit ", {D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}) &&
           choose(kAlphaTest32, u"アルファテスト用 32bit ", {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4});
  }

  // They are expanded on the way in, to the depth of the screen.
  void Palettes(bool deep) {
    // As an offset, deep is 0 or 1, so it steps from a 16-bit kind to the one after it. This
    // relies on each 32-bit kind directly following its 16-bit kind in TextureFormat.
    Entry(kPalette4) = Entry(kPalette8) = Entry(kRgb16, deep);
    Entry(kAlphaPalette4) = Entry(kAlphaPalette8) = Entry(kAlpha16, deep);
    Entry(kAlphaTestPalette4) = Entry(kAlphaTestPalette8) = Entry(kAlphaTest16, deep);
  }

  void Blocks() {
    for (int index = 0; const D3DFORMAT format : kBlockFormats) {
      // DXT1 has at most one bit of alpha, so the alpha test format is enough for its expanded
      // pixels; the others need graded alpha.
      const D3DFORMAT expanded = Entry(index == 0 ? kAlphaTest16 : kAlpha32);
      // The entry receives either the block format or the expanded one, and comparing it with the
      // block format tells which. Without DXT5 support, for example, its entry repeats that of
      // kAlpha32 and the log calls DXT5 unusable.
      const bool supported = (Entry(kDxt1, index) = FirstSupported({format}, kSampled, expanded)) == format;
      AddLogFormatU16(u"ＤＸＴ%sテクスチャフォーマットは%s", std::u16string(1, static_cast<char16_t>(u'１' + index)),
                      supported ? Format(u"D3DFMT_DXT%d です", index + 1) : u"使えません");
      ++index;
    }
    // Direct3D 9 has no BC7 format, so these always take the expanded one.
    Entry(kBc7) = Entry(kBc7Srgb) = Entry(kAlpha32);
  }

  // Called once for sampled and once for drawable textures, with first as the start of the
  // matching run in TextureFormat. A kind without support is logged and skipped, not treated as a
  // failure.
  void Channels(TextureFormat first, DWORD usage) {
    for (int index = 0; const ChannelKind& kind : kChannelKinds) {
      const bool drawable = usage == kDrawable;
      // One-channel 8-bit integers, for instance, are sampled from A8R8G8B8 but try L8 and A8L8
      // first when drawn to.
      const bool differs = drawable && kind.drawableCandidates[0] != D3DFMT_UNKNOWN;
      const char16_t* const use = !drawable ? u"" : kind.title[0] == u'A' ? u"描画用 " : u"描画用";
      std::u16string title = Format(u"%s%s ビット型", use, kind.title);
      // The index advances inside the call, so it moves on whether or not a format was found.
      if (Store(Entry(first, index++), title,
                FirstSupported(differs ? kind.drawableCandidates : kind.candidates, usage)))
        continue;
      // The message about a missing format has the title without its spaces.
      std::erase(title, u' ');
      LogLack(title);
    }
  }

  void DrawableColors(D3DFORMAT backBuffer) {
    const auto choose = [&](TextureFormat kind, std::u16string_view title, Candidates candidates) {
      if (!Store(Entry(kind), title, FirstSupported(candidates, kDrawable))) LogLack(title);
    };
    Candidates shallow{D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8};
    // Puts the back buffer's own 16-bit layout first, so that targets match the screen where
    // possible.
    if (backBuffer == D3DFMT_R5G6B5) std::swap(shallow[0], shallow[1]);
    choose(kDrawableRgb16, u"描画用 16bit ", shallow);
    choose(kDrawableRgb32, u"描画用 32bit ", {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5});
    choose(kDrawableAlpha32, u"描画用アルファ付き 32bit ", {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4});
  }

  void LogVertexTextures() const {
    for (const D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5}) {
      AddLogFormatU16(u"%s カラーフォーマットは頂点テクスチャフェッチに%s", Find(format)->name,
                      supports_(format, D3DUSAGE_QUERY_VERTEXTEXTURE) ? u"使用できます" : u"使用できません");
    }
  }

 private:
  // Gives a reference, so callers both read and assign through it. An offset counts enumerators,
  // which ties the callers to the order of TextureFormat.
  D3DFORMAT& Entry(TextureFormat first, int offset = 0) { return table_.textures_[std::to_underlying(first) + offset]; }

  static bool Store(D3DFORMAT& entry, std::u16string_view title, D3DFORMAT format) {
    // Stored even when unknown, so a failed choice leaves no older format behind.
    entry = format;
    if (format != D3DFMT_UNKNOWN) AddLogFormatU16(u"%sカラーフォーマットは D3DFMT_%s です", title, Find(format)->name);
    return format != D3DFMT_UNKNOWN;
  }

  static void LogLack(std::u16string_view title) {
    AddLogFormatU16(u"使用できる%sカラーフォーマットがありませんでした", title);
  }

  // Skips the unknown entries that pad short lists. The fallback is returned as it is, without
  // asking whether the device supports it.
  D3DFORMAT FirstSupported(const Candidates& candidates, DWORD usage, D3DFORMAT otherwise = D3DFMT_UNKNOWN) const {
    for (const D3DFORMAT candidate : candidates) {
      if (candidate != D3DFMT_UNKNOWN && supports_(candidate, usage)) return candidate;
    }
    return otherwise;
  }

  FormatTable& table_;
  const SupportTest& supports_;
};

bool FormatTable::Choose(D3DFORMAT backBuffer, int screenColorBits, const SupportTest& supports) {
  LogScreenFormat(backBuffer);
  Chooser choose(*this, supports);
  choose.Depths();
  // The steps below read entries that Colors fills, so they must not run before it or after its
  // failure.
  if (!choose.Colors()) return false;
  // Any depth other than 16 counts as deep.
  choose.Palettes(screenColorBits != 16);
  choose.Blocks();
  choose.Channels(kFourInt16, kSampled);
  choose.DrawableColors(backBuffer);
  choose.Channels(kDrawableFourInt16, kDrawable);
  choose.LogVertexTextures();
  return true;
}

D3DFORMAT FormatTable::For(TextureFormat format) const {
  // A negative value turns into a huge index and so fails the range check as well.
  const auto index = static_cast<std::size_t>(format);
  return index < textures_.size() ? textures_[index] : D3DFMT_UNKNOWN;
}

D3DFORMAT FormatTable::For(const GraphOriginalImage& image) const {
  // Zero leaves the choice to the table; other numbers name a row directly, whatever the device
  // supports. So 2 gives A8R8G8B8, while 23 gives D3DFMT_UNKNOWN although the list has further
  // rows.
  const int number = image.desc.platformFormat;
  if (number == 0) return For(image.format);
  return number >= 1 && number <= kExplicitFormatCount ? kKnownFormats[number - 1].id : D3DFMT_UNKNOWN;
}

// The pointer leads into a constant table and stays valid; it is null for formats without a row.
const ColorFormat* ColorFormatOfD3DFormat(D3DFORMAT format) {
  const KnownFormat* const known = Find(format);
  return known ? &known->pixels : nullptr;
}

BlockCode BlockCodeOf(D3DFORMAT format) {
  const auto found = std::ranges::find(kBlockFormats, format);
  // Codes start at 1 because kNone stands for no block format: DXT1 gives 1 and DXT5 gives 5.
  return found != std::end(kBlockFormats) ? static_cast<BlockCode>(found - kBlockFormats + 1) : BlockCode::kNone;
}

}  // namespace varur::d3d9
