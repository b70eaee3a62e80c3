/*
 * Forms the end of a graph's video: it takes uncompressed YUV or RGB samples and keeps them for
 * the player. CheckMediaType decides which types may connect, and SetMediaType stores the format
 * of the chosen one. Both go through ReadFormat, so a type that was accepted can also be
 * described. Samples are then put into samples_ together with that format.
 */
#include "media/movie/win/movie_render_filter.h"

#include <algorithm>
#include <cstdlib>

namespace varur {
namespace {

using direct_show::MediaType;

constexpr CLSID kClassId = {0x71771540, 0x2017, 0x11CF, {0xAE, 0x26, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};

// The first character lands in the lowest byte, so YV12 gives 0x32315659. The rest is the tail
// that FourCC media subtypes share.
constexpr GUID FourCcSubtype(const char (&code)[5]) {
  const auto fourCc = static_cast<DWORD>(code[0] | code[1] << 8 | code[2] << 16 | code[3] << 24);
  return {fourCc, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

constexpr std::pair<GUID, YuvLayout> kYuvSubtypes[] = {
    {FourCcSubtype("YV12"), YuvLayout::kYv12}, {FourCcSubtype("NV12"), YuvLayout::kNv12},
    {FourCcSubtype("YUY2"), YuvLayout::kYuy2}, {FourCcSubtype("UYVY"), YuvLayout::kUyvy},
    {FourCcSubtype("YVYU"), YuvLayout::kYvyu}, {FourCcSubtype("NV11"), YuvLayout::kNv11},
};

constexpr std::pair<const GUID*, const ColorFormat*> kRgbSubtypes[] = {
    {&MEDIASUBTYPE_RGB24, &kFormatRGB24},
    {&MEDIASUBTYPE_RGB32, &kFormatXRGB32},
    {&MEDIASUBTYPE_RGB565, &kFormatR5G6B5},
    {&MEDIASUBTYPE_RGB555, &kFormatX1R5G5B5},
};

// It follows the header, with as many entries as the block has room for. The rest are black.
ColorFormat ReadPalette(const MediaType& type) {
  Palette palette{};
  // The block must be no shorter than the header, which holds because ReadFormat has read one from
  // it before it calls this.
  const auto stored = type.FormatBlock().subspan(sizeof(VIDEOINFOHEADER));
  const auto entries = std::as_writable_bytes(std::span(palette));
  std::copy_n(stored.begin(), std::min(stored.size(), entries.size()), entries.begin());
  // The fourth byte of a stored entry is reserved and normally 0, so each colour is made opaque
  // here.
  for (ColorU8& entry : palette) entry.alpha = 255;
  return PaletteFormat(palette, false);
}

std::optional<SampleFormat> ReadFormat(const MediaType& type) {
  const std::optional<VIDEOINFOHEADER> header = type.Format<VIDEOINFOHEADER>();
  if (!header) return std::nullopt;
  const std::int64_t width = header->bmiHeader.biWidth;
  // Widened before std::abs, because the lowest 32-bit value has no positive counterpart.
  const std::int64_t height = header->bmiHeader.biHeight;
  if (!IsMovieFrameSize(width, std::abs(height))) return std::nullopt;
  const Size size{static_cast<int>(width), static_cast<int>(std::abs(height))};
  // In a bitmap header 480 means that the bottom row comes first, and -480 the top row.
  const bool bottomUp = height > 0;

  for (const auto& [subtype, layout] : kYuvSubtypes) {
    // YUV rows run from the top whatever the sign of the height, so bottomUp is not passed on.
    if (type.Subtype() == subtype) return SampleFormat{layout, size};
  }
  for (const auto& [subtype, format] : kRgbSubtypes) {
    if (type.Subtype() == *subtype) return SampleFormat{*format, size, bottomUp};
  }
  if (type.Subtype() == MEDIASUBTYPE_RGB8) return SampleFormat{ReadPalette(type), size, bottomUp};
  return std::nullopt;
}

}  // namespace

MovieRenderFilter::MovieRenderFilter() : VideoRenderer(kClassId) {}

std::optional<Size> MovieRenderFilter::FrameSize() {
  const std::optional<MediaType> type = ConnectedType();
  // Counts on a connected type having passed CheckMediaType, and so on ReadFormat giving a value.
  return type ? std::optional(ReadFormat(*type)->size) : std::nullopt;
}

std::int64_t MovieRenderFilter::AverageFrameTime() {
  const std::optional<MediaType> type = ConnectedType();
  return type ? type->Format<VIDEOINFOHEADER>()->AvgTimePerFrame : 0;
}

HRESULT MovieRenderFilter::CheckMediaType(const MediaType& type) const {
  // Tested first, because ReadFormat reads the block as a VIDEOINFOHEADER, and other format types
  // are laid out differently.
  if (type.FormatType() != FORMAT_VideoInfo) return E_INVALIDARG;
  return type.MajorType() == MEDIATYPE_Video && ReadFormat(type) ? S_OK : E_FAIL;
}

// Kept so that the type need not be read anew for each sample.
void MovieRenderFilter::SetMediaType(const MediaType& type) { format_ = ReadFormat(type); }

// A sample that is too short is passed over, and the stream goes on.
HRESULT MovieRenderFilter::DoRenderSample(std::span<const std::byte> sample) {
  if (format_) samples_.Put(*format_, sample);
  return S_OK;
}

}  // namespace varur
