// Whatever else the Windows Imaging Component can decode.
#include <wincodec.h>

#include "media/base/win/com_ptr.h"
#include "media/image/codecs/platform_decoders.h"

namespace varur {
namespace {

// Released by hand: at the program's exit COM may already be gone.
IWICImagingFactory* factory = nullptr;

// Null for the layouts that have to be converted.
const ColorFormat* FormatOf(const WICPixelFormatGUID& layout) {
  // WIC names the channels in byte order, while the constants here start from the highest bits:
  // the bytes blue, green, red, alpha read as a little-endian number give 0xAARRGGBB.
  if (layout == GUID_WICPixelFormat32bppBGRA) return &kFormatARGB32;
  if (layout == GUID_WICPixelFormat32bppRGBA) return &kFormatABGR32;
  if (layout == GUID_WICPixelFormat32bppBGR) return &kFormatXRGB32;
  if (layout == GUID_WICPixelFormat32bppRGB) return &kFormatXBGR32;
  if (layout == GUID_WICPixelFormat24bppBGR) return &kFormatRGB24;
  if (layout == GUID_WICPixelFormat24bppRGB) return &kFormatBGR24;
  return nullptr;
}

// `format` must describe the source's own layout, because the pixels are copied without
// conversion. The null rectangle asks for the whole image.
std::optional<BaseImage> CopyPixels(IWICBitmapSource& source, const ColorFormat& format) {
  UINT width = 0;
  UINT height = 0;
  if (FAILED(source.GetSize(&width, &height))) return std::nullopt;
  auto image = AllocBaseImage({static_cast<int>(width), static_cast<int>(height)}, format, RowPadding::kNone);
  if (!image || FAILED(source.CopyPixels(nullptr, image->pitch, static_cast<UINT>(image->storage.size()),
                                         reinterpret_cast<BYTE*>(image->Pixels()))))
    return std::nullopt;
  return image;
}

std::optional<BaseImage> DecodeFrame(IWICBitmapFrameDecode& frame) {
  WICPixelFormatGUID layout;
  if (FAILED(frame.GetPixelFormat(&layout))) return std::nullopt;
  if (const ColorFormat* format = FormatOf(layout)) return CopyPixels(frame, *format);

  ComPtr<IWICFormatConverter> converter;
  BOOL canConvert = FALSE;
  // CanConvert reports its answer apart from its status, so both are tested before Initialize ties
  // the converter to the frame.
  if (FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->CanConvert(layout, GUID_WICPixelFormat32bppBGRA, &canConvert)) || !canConvert ||
      FAILED(converter->Initialize(&frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeErrorDiffusion, nullptr, 0,
                                   WICBitmapPaletteTypeMedianCut)))
    return std::nullopt;
  return CopyPixels(*converter.Get(), kFormatARGB32);
}

}  // namespace

// COM must already be initialised on the calling thread. After a failure the factory stays null,
// and WicImageLoader then declines every file.
void InitWicFactory() {
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
    factory = nullptr;
}

void ReleaseWicFactory() {
  // The pointer is cleared as it is released, so a second call does nothing and later loads see
  // that there is no factory.
  if (factory) std::exchange(factory, nullptr)->Release();
}

// The stream reads straight from `file` without copying it, so the bytes must stay in place until
// the pixels have been decoded, which happens before the return.
std::optional<BaseImage> WicImageLoader(std::span<const std::byte> file) {
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  // The stream is only read, though the interface cannot say so.
  auto* bytes = const_cast<BYTE*>(reinterpret_cast<const BYTE*>(file.data()));
  // Each step uses the object made by the one before, and the first failure ends the chain. Of a
  // file with several frames, only the first is loaded.
  if (!factory || FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(bytes, static_cast<DWORD>(file.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)))
    return std::nullopt;
  return DecodeFrame(*frame.Get());
}

}  // namespace varur
