// Every dependency, used once for real.
#include <btBulletDynamicsCommon.h>
#include <d3d11.h>
#include <gtest/gtest.h>
#include <mmsystem.h>
#include <opusfile.h>
#include <png.h>
#include <theora/theoradec.h>
#include <tiffio.h>
#include <windows.h>

#include <algorithm>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "media/base/win/com_ptr.h"
#include "smoke_shaders.h"
#include "support/harness/files.h"
#include "support/harness/win/host.h"

namespace test {
namespace {

using varur::ComPtr;

TEST(Smoke, CodecsReadWhatOtherProgramsWrote) {
  const ScratchFolder folder;
  // The JPEG compression makes the TIFF check cover libtiff's JPEG support too. One second at
  // 48000 Hz gives the exact frame count expected of both sound files.
  RunOnHost("cd " + HostPath(".") +
            "; convert -size 8x8 xc:white a.png; convert a.png -type TrueColor -depth 8 -compress jpeg a.tif"
            "; ffmpeg -f lavfi -i sine=d=1:r=48000 a.ogg a.opus");

  png_image png{.version = PNG_IMAGE_VERSION};
  EXPECT_TRUE(png_image_begin_read_from_file(&png, "a.png") && png.width == 8);
  png_image_free(&png);

  std::uint32_t pixels[64]{};
  TIFF* tiff = TIFFOpen("a.tif", "r");
  // Pixel 9 is the second one of the second row, and opaque white has all its bits set.
  EXPECT_TRUE(TIFFReadRGBAImage(tiff, 8, 8, pixels) && pixels[9] == 0xFFFFFFFF);
  TIFFClose(tiff);

  OggVorbis_File vorbis;
  ASSERT_EQ(ov_fopen("a.ogg", &vorbis), 0);
  EXPECT_EQ(ov_pcm_total(&vorbis, -1), 48000);
  ov_clear(&vorbis);

  OggOpusFile* opus = op_open_file("a.opus", nullptr);
  EXPECT_EQ(op_pcm_total(opus, -1), 48000);
  op_free(opus);

  // The version is packed as major, minor and sub in a byte each; the shift drops the last, so any
  // 3.2 release passes.
  EXPECT_EQ(th_version_number() >> 8, 0x0302u);
  // Bullet takes this from the box around the sphere: half the diagonal of a cube with side 4,
  // which is 2 * sqrt(3).
  EXPECT_FLOAT_EQ(btSphereShape(2).getAngularMotionDisc(), 2 * std::sqrt(3.f));
}

TEST(Smoke, DrawsWithABuildTimeShader) {
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &device,
                              nullptr, &context),
            S_OK);
  D3D11_TEXTURE2D_DESC desc{1, 1, 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}, {}, D3D11_BIND_RENDER_TARGET};
  ComPtr<ID3D11Texture2D> target, copy;
  device->CreateTexture2D(&desc, nullptr, &target);
  // The processor cannot map the render target itself, so the pixel is copied to a staging texture
  // of the same size and format.
  desc = {1, 1, 1, 1, desc.Format, {1, 0}, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ};
  device->CreateTexture2D(&desc, nullptr, &copy);
  ComPtr<ID3D11RenderTargetView> view;
  ComPtr<ID3D11VertexShader> cover;
  ComPtr<ID3D11PixelShader> paint;
  device->CreateRenderTargetView(target.Get(), nullptr, &view);
  device->CreateVertexShader(shaders::kCover.data(), shaders::kCover.size_bytes(), nullptr, &cover);
  device->CreatePixelShader(shaders::kPaint.data(), shaders::kPaint.size_bytes(), nullptr, &paint);

  // A fresh context has no viewport, and without one nothing would reach the target.
  const D3D11_VIEWPORT viewport{0, 0, 1, 1, 0, 1};
  context->RSSetViewports(1, &viewport);
  context->OMSetRenderTargets(1, view.GetAddressOf(), nullptr);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->VSSetShader(cover.Get(), nullptr, 0);
  context->PSSetShader(paint.Get(), nullptr, 0);
  // No vertex buffer or input layout is bound, so the vertex shader has to make the three corners
  // itself.
  context->Draw(3, 0);
  context->CopyResource(copy.Get(), target.Get());
  D3D11_MAPPED_SUBRESOURCE mapped;
  ASSERT_EQ(context->Map(copy.Get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
  // Mapping for reading waits until the copy is done. The bytes lie as blue, green, red, alpha, so
  // the word reads as alpha FF, red FF, green 33, blue 00.
  EXPECT_EQ(*static_cast<std::uint32_t*>(mapped.pData), 0xFFFF3300);
}

TEST(Smoke, AWindowIsSeenAndTakesKeys) {
  const WNDCLASSW type{
      .lpfnWndProc = DefWindowProcW, .hbrBackground = CreateSolidBrush(RGB(1, 2, 3)), .lpszClassName = L"a"};
  RegisterClassW(&type);
  HWND window = CreateWindowW(L"a", L"a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 200, 0, 0, 0, 0);
  const auto pump = [] {
    // The window paints itself only when its messages are dispatched, and GetKeyState follows the
    // messages this thread has taken, so both waits below must pump.
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
    return true;
  };
  EXPECT_TRUE(WaitUntil([&] { return pump() && TakeScreenshot(window).At(0, 0) == 0x010203; }));
  // The key is pressed again on every try, because the window may not have the focus at first. A
  // negative state means that the key is down.
  EXPECT_TRUE(WaitUntil([&] { return RunOnHost("xdotool keydown z").empty() && pump() && GetKeyState('Z') < 0; }));
  // The key belongs to the whole desktop and would otherwise stay down for whatever runs next.
  RunOnHost("xdotool keyup z");
  DestroyWindow(window);
}

TEST(Smoke, SoundIsRecorded) {
  const ScratchFolder folder;
  RunOnHost("ffmpeg -f lavfi -i sine=d=20 -ac 2 " + HostPath("a.wav"));
  ASSERT_TRUE(PlaySoundW(L"a.wav", nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_TRUE(WaitUntil([] { return std::ranges::max(RecordSound(std::chrono::milliseconds(200)).left) > 2000; }));
  // A null name stops the sound, which would otherwise go on for the rest of its twenty seconds.
  PlaySoundW(nullptr, nullptr, 0);
}

}  // namespace
}  // namespace test
