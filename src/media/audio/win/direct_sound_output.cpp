// The output for systems on which WASAPI cannot be started.
#include <algorithm>

#include "media/audio/wave_data.h"
#include "media/audio/win/direct_sound_buffer.h"
#include "media/audio/win/outputs.h"
#include "media/base/log.h"
#include "media/base/win/com_ptr.h"
#include "media/base/win/dynamic_library.h"
#include "media/base/win/wide.h"

namespace varur {
namespace {

// A ceiling, not a fixed rate: a device that reports 192000 is set to 44100, and one that reports
// 22050 keeps 22050.
constexpr DWORD kHighestPrimaryRate = 44100;

// The result is false whatever the reason, so a caller can log and give up in a single return,
// even behind an ||.
bool Fail(std::u16string_view reason) {
  AddLogTextU16(reason);
  return false;
}

// TRUE asks DirectSound to go on to the next device; FALSE would end the list here.
BOOL CALLBACK LogDirectSoundDevice(GUID*, const wchar_t* description, const wchar_t* module, void*) {
  AddLogFormatU16(u"Module Name : %15s   Description : %s ", FromWide(module), FromWide(description));
  return TRUE;
}

// Serves the log alone. A missing DLL or function costs a line of text, and Start goes on
// regardless. The library object stays in scope until the enumeration is over, because the
// function pointer leads into it.
void LogDevices() {
  AddLogTextU16(u"DirectSound デバイスを列挙します\n");
  const LogIndent indent;
  const DynamicLibrary library(u"DSound.DLL");
  if (auto* const enumerate = library.Find<decltype(DirectSoundEnumerateW)>("DirectSoundEnumerateW")) {
    enumerate(LogDirectSoundDevice, nullptr);
  } else {
    // The pointer is null in both cases, so the library itself is tested to tell a missing
    // function from a missing DLL.
    AddLogTextU16(library ? u"DirectSound デバイスの列挙用関数のポインタ取得に失敗しました\n"
                          : u"DSOUND.DLL のロードに失敗しました\n");
  }
}

// Rates are divided by 1000 and sizes by 1024, so 44100 is shown as 44.10KHz and 65536 bytes as
// 64.00KB.
void LogCapabilities(const DSCAPS& caps) {
  const auto has = [&](DWORD flag) { return caps.dwFlags & flag ? u"OK" : u"NO"; };
  const LogIndent indent;
  AddLogFormatU16(u"最大サンプリングレート:%.2fKHz 最小サンプリングレート:%.2fKHz ",
                  caps.dwMaxSecondarySampleRate / 1000.0, caps.dwMinSecondarySampleRate / 1000.0);
  AddLogFormatU16(u"総サウンドメモリ領域:%.2fKB 空きサウンドメモリ領域:%.2fKB \n", caps.dwTotalHwMemBytes / 1024.0,
                  caps.dwFreeHwMemBytes / 1024.0);
  AddLogTextU16(u"利用可能サンプリング精度\n");
  AddLogFormatU16(u"  Primary    16bit = %s  8bit = %s ", has(DSCAPS_PRIMARY16BIT), has(DSCAPS_PRIMARY8BIT));
  AddLogFormatU16(u"  Secondary  16bit = %s  8bit = %s \n", has(DSCAPS_SECONDARY16BIT), has(DSCAPS_SECONDARY8BIT));
  AddLogTextU16(u"利用可能チャンネル\n");
  AddLogFormatU16(u"  Primary    MONO = %s   STEREO = %s ", has(DSCAPS_PRIMARYMONO), has(DSCAPS_PRIMARYSTEREO));
  AddLogFormatU16(u"  Secondary  MONO = %s   STEREO = %s \n", has(DSCAPS_SECONDARYMONO), has(DSCAPS_SECONDARYSTEREO));
}

class DirectSoundOutput final : public SoundOutput {
 public:
  // Without a primary buffer the start never got far enough to have anything to stop, so nothing
  // is logged either.
  ~DirectSoundOutput() override {
    if (!primary_) return;
    primary_->Stop();
    AddLogTextU16(u"DirectSound の終了処理は正常に終了しました\n");
  }

  // Only the device and the primary buffer decide whether the start succeeds. Both must come
  // first, since the silence and the capabilities are asked of the device. Trouble with the
  // silence or the device list is logged and otherwise ignored.
  bool Start() {
    AddLogTextU16(u"DirectSound の初期化を行います\n");
    if (!OpenDevice() || !CreatePrimaryBuffer()) return false;
    PlaySilence();
    LogDevices();
    LogCapabilities(Capabilities());
    AddLogTextU16(u"DirectSound の初期化は正常に終了しました\n");
    return true;
  }

  // The new buffer has no content yet, so the wave's data is written from offset 0. If either step
  // fails the caller gets null, never a buffer without its sound.
  std::unique_ptr<SoundBuffer> CreateSoundBuffer(const std::shared_ptr<Wave>& wave) override {
    auto buffer = CreateDirectSoundBuffer(*device_.Get(), *wave);
    return buffer && buffer->Write(0, wave->data) ? std::move(buffer) : nullptr;
  }

 private:
  bool OpenDevice() {
    AddLogTextU16(u"DirectSound インターフェースの取得を行います....  ");
    if (FAILED(CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_ALL, IID_IDirectSound, &device_)))
      return Fail(u"DirectSoundインターフェースの取得に失敗しました\n");
    AddLogTextU16(u"成功\n");

    AddLogTextU16(u"引き続きインターフェースの初期化処理...  ");
    // An object made through CoCreateInstance must be initialized before its other methods work.
    // Null picks the default device.
    if (const HRESULT result = device_->Initialize(nullptr); FAILED(result)) {
      AddLogTextU16(u"初期化に失敗しました\n");
      AddLogFormatU16(u"エラーコード %x", result);
      return false;
    }
    AddLogTextU16(u"成功\n");

    // The desktop's window, because ours may be made anew when the screen mode changes.
    return SUCCEEDED(device_->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY)) ||
           Fail(u"DirectSoundの協調レベルの設定に失敗しました\n");
  }

  DSCAPS Capabilities() const {
    DSCAPS caps{};
    // DirectSound checks the size before it fills the structure, so it is set ahead of the call.
    caps.dwSize = sizeof caps;
    device_->GetCaps(&caps);
    return caps;
  }

  // The description gives neither size nor format, because DirectSound does not accept them for a
  // primary buffer. The format is set afterwards, from what the device reports.
  bool CreatePrimaryBuffer() {
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(device_->CreateSoundBuffer(&description, &primary_, nullptr)))
      return Fail(u"DirectSoundのプライマリサウンドバッファの作成に失敗しました\n");

    const DSCAPS caps = Capabilities();
    // With the stereo and 16-bit flags and a top rate of 192000, this gives 2 channels, 44100 and
    // 16 bits. Each missing flag lowers its own value, to 1 channel or to 8 bits.
    const WAVEFORMATEX format = ToWindows({
        .channels = caps.dwFlags & DSCAPS_PRIMARYSTEREO ? 2 : 1,
        .rate = static_cast<int>(std::min(caps.dwMaxSecondarySampleRate, kHighestPrimaryRate)),
        .bits = caps.dwFlags & DSCAPS_PRIMARY16BIT ? 16 : 8,
    });
    // This needs the priority level that OpenDevice has set. A refusal is only logged, as the
    // buffer can still be used with the format it has.
    if (FAILED(primary_->SetFormat(&format)))
      AddLogTextU16(u"DirectSoundのプライマリサウンドバッファのフォーマット設定に失敗しました\n");
    return true;
  }

  // Keeps the device running between sounds, so that none starts late or with a click.
  void PlaySilence() {
    const auto wave = AllocateWave({.channels = 1, .rate = 22050, .bits = 16}, 9000);
    // No wave leads to no buffer, so both failures end in the same message below.
    auto buffer = wave ? CreateDirectSoundBuffer(*device_.Get(), *wave) : nullptr;
    if (!buffer) {
      AddLogTextU16(u"無音バッファの作成に失敗しました");
    } else if (!buffer->Write(0, wave->data)) {
      AddLogTextU16(u"無音バッファのロックに失敗しました");
    } else {
      // Held by the output, because a local buffer would be destroyed on return and its sound with
      // it.
      silence_ = std::move(buffer);
      silence_->Play(true);
    }
  }

  // Members are destroyed from last to first, so both buffers are released before the device that
  // made them.
  ComPtr<IDirectSound> device_;
  ComPtr<IDirectSoundBuffer> primary_;
  std::unique_ptr<SoundBuffer> silence_;
};

}  // namespace

// If the start fails, the half-built output is destroyed here; its destructor copes with a missing
// primary buffer.
std::unique_ptr<SoundOutput> StartDirectSoundOutput() {
  auto output = std::unique_ptr<DirectSoundOutput>(new DirectSoundOutput());
  return output->Start() ? std::move(output) : nullptr;
}

}  // namespace varur
