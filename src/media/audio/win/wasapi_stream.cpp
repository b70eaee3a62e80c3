/*
 * Plays the mixer's output on the default render device in shared mode. Start builds a chain in
 * which each step needs the one before: device, client, period, mix format, client initialisation,
 * services, and finally the thread. That thread wakes about every half period and has the mixer
 * fill the room the device has played free, until the destructor sets stopping_. In return the
 * mixer gets a callback that reads the device clock through this object.
 */
#include "media/audio/win/wasapi_stream.h"

#include <mmreg.h>

#include <algorithm>

#include "media/base/clock.h"
#include "media/base/log.h"
#include "media/base/scope_exit.h"
#include "media/base/win/wide.h"

// Makes the next header define its keys, which no import library has.
#include <initguid.h>
// Not to be sorted before it.
#include <functiondiscoverykeys_devpkey.h>

namespace varur {
namespace {

// REFERENCE_TIME counts in units of 100 ns.
constexpr REFERENCE_TIME kTicksPerMillisecond = 10'000;

bool Fail(std::u16string_view reason) {
  AddLogTextU16(reason);
  return false;
}

double Milliseconds(REFERENCE_TIME ticks) { return static_cast<double>(ticks) / kTicksPerMillisecond; }

void LogDeviceName(IMMDevice& device) {
  ComPtr<IPropertyStore> properties;
  PROPVARIANT name{};
  if (FAILED(device.OpenPropertyStore(STGM_READ, &properties))) return;
  if (SUCCEEDED(properties->GetValue(PKEY_Device_FriendlyName, &name)) && name.vt == VT_LPWSTR)
    AddLogFormatU16(u"デバイス名 : %s", FromWide(name.pwszVal));
  // Also reached when GetValue fails, which is harmless because the zeroed variant is VT_EMPTY and
  // owns nothing.
  PropVariantClear(&name);
}

MixOutputFormat ReadAndLogFormat(const WAVEFORMATEX& head) {
  // KSDATAFORMAT_SUBTYPE_IEEE_FLOAT, without the library that defines it.
  constexpr GUID kFloatSamples = {0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
  // cbSize counts the bytes that follow WAVEFORMATEX, so the cast below needs at least 22 of them
  // after the 18 of the head. An extensible tag with fewer is read as a plain format, and isFloat
  // is then false.
  const bool isExtensible =
      head.wFormatTag == WAVE_FORMAT_EXTENSIBLE && sizeof head + head.cbSize >= sizeof(WAVEFORMATEXTENSIBLE);
  const auto* const whole = isExtensible ? reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(&head) : nullptr;
  const MixOutputFormat format = {
      .channels = head.nChannels,
      .rate = static_cast<int>(head.nSamplesPerSec),
      .bits = head.wBitsPerSample,
      .isFloat = whole ? whole->SubFormat == kFloatSamples : head.wFormatTag == WAVE_FORMAT_IEEE_FLOAT,
  };
  AddLogFormatU16(u"チャンネル数  　   : %d ch", format.channels);
  AddLogFormatU16(u"量子化ビット深度   : %d bit", format.bits);
  // An extensible format may use fewer bits than its container holds, such as 24 in 32. This goes
  // to the log alone; the returned format carries the container's size.
  AddLogFormatU16(u"有効ビット深度　   : %d bit", whole ? int{whole->Samples.wValidBitsPerSample} : format.bits);
  AddLogFormatU16(u"サンプリングレート : %d Hz", format.rate);
  AddLogFormatU16(format.isFloat ? u"データ形式         : 浮動小数点型" : u"データ形式         : 整数型");
  return format;
}

}  // namespace

WasapiStream::~WasapiStream() {
  // Set before Close, since the play loop ends only when it sees the flag. The mixer is
  // disconnected after the thread because the loop still calls it, and before the members go
  // because its clock callback uses clock_.
  stopping_ = true;
  playThread_.Close();
  mixer_.Disconnect();
}

bool WasapiStream::Start(IMMDeviceEnumerator& devices) {
  if (FAILED(devices.GetDefaultAudioEndpoint(eRender, eConsole, &device_)))
    return Fail(u"IMMDevice の取得に失敗しました\n");
  LogDeviceName(*device_.Get());
  if (!ActivateClient()) return Fail(u"オーディオクライアントの取得に失敗しました\n");
  ReadPeriod();

  WAVEFORMATEX* mixFormat = nullptr;
  // Captures the pointer by reference before it is filled, so every return below frees the format.
  // CoTaskMemFree accepts null.
  const ScopeExit freeFormat([&] { CoTaskMemFree(mixFormat); });
  const bool hasFormat = SUCCEEDED(client_->GetMixFormat(&mixFormat));
  if (hasFormat) format_ = ReadAndLogFormat(*mixFormat);
  if (!hasFormat || !format_.IsSupported())
    return Fail(u"WASAPI の共有モードのサウンドフォーマットの取得に失敗しました\n");

  if (!InitializeClient(*mixFormat) || !GetServices() || !StartPlayThread()) return false;
  // Comes after Prefill, so the device has a buffer of silence to play before the thread makes its
  // first pass.
  client_->Start();
  AddLogFormatU16(u"動作モード         : 共有モード");
  return true;
}

bool WasapiStream::ActivateClient() {
  // Releases an earlier client first, which lets InitializeClient call this again for its second
  // attempt.
  return SUCCEEDED(device_->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                     reinterpret_cast<void**>(client_.ReleaseAndGetAddressOf())));
}

void WasapiStream::ReadPeriod() {
  REFERENCE_TIME shortest = 0;
  client_->GetDevicePeriod(&period_, &shortest);
  AddLogFormatU16(u"デフォルト遅延時間 : %.3f ms", Milliseconds(period_));
  AddLogFormatU16(u"最小遅延時間       : %.3f ms", Milliseconds(shortest));
  AddLogFormatU16(u"遅延時間           : %.3f ms", Milliseconds(period_));
}

bool WasapiStream::InitializeClient(const WAVEFORMATEX& format) {
  // Reads client_ and period_ at the time of each call, so the second attempt uses the new client
  // and the adjusted period.
  const auto initialize = [&] {
    return client_->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, period_, 0, &format, nullptr);
  };
  HRESULT result = initialize();
  if (result == AUDCLNT_E_BUFFER_SIZE_NOT_ALIGNED) {
    AddLogFormatU16(
        u"オーディオクライアントの初期化が AUDCLNT_E_BUFFER_SIZE_NOT_ALIGNED "
        u"エラーで失敗しました、遅延時間を調整します");
    // After this particular error the client reports the next aligned buffer size, although it is
    // not initialised.
    client_->GetBufferSize(&bufferFrames_);
    AddLogFormatU16(u"オーディオクライアントのバッファサンプル数 : %d sample", bufferFrames_);
    // Turns frames back into 100 ns units, multiplying first in 64 bits to keep precision: 448
    // frames at 44,100 Hz give 10,000,000 * 448 / 44,100 = 101,587 units, about 10.159 ms.
    period_ = 1000 * kTicksPerMillisecond * bufferFrames_ / format_.rate;
    AddLogFormatU16(u"調整後の遅延時間   : %.1f μs ( %.3f ms )", Milliseconds(period_) * 1000, Milliseconds(period_));
    if (!ActivateClient()) return Fail(u"オーディオクライアントの再取得に失敗しました\n");
    result = initialize();
  }
  if (FAILED(result)) AddLogFormatU16(u"オーディオクライアントの初期化に失敗しました　エラーコード：%08x", result);
  return SUCCEEDED(result);
}

bool WasapiStream::GetServices() {
  // A client hands out services only once it is initialised, so this has to follow
  // InitializeClient.
  if (FAILED(client_->GetService(IID_PPV_ARGS(&clock_)))) return Fail(u"オーディオクロックの取得に失敗しました\n");
  if (FAILED(client_->GetService(IID_PPV_ARGS(&renderer_)))) return Fail(u"オーディオレンダラーの取得に失敗しました\n");
  return true;
}

bool WasapiStream::StartPlayThread() {
  // The size really allocated may differ from the period asked for. The mixer's work buffer and
  // all later fills are measured by this value.
  client_->GetBufferSize(&bufferFrames_);
  if (!mixer_.Connect(format_, static_cast<int>(bufferFrames_), [this] { return GetOutputClock(); }))
    return Fail(u"自前ミキシング作業用バッファの確保に失敗しました\n");
  Prefill();

  // A period of 100,000 units gives 100,000 / 20,000 = 5 ms. The minimum of 1 keeps a very short
  // period from turning the loop into sleeps of 0.
  const int halfPeriod = std::max(static_cast<int>(period_ / (2 * kTicksPerMillisecond)), 1);
  const auto play = [this, halfPeriod] {
    while (!stopping_) {
      SleepMilliseconds(halfPeriod);
      FillFreeSpace();
    }
  };
  return playThread_.Start(play, ThreadPriority::kTimeCritical) ||
         Fail(u"オーディオ再生用スレッドの作成に失敗しました\n");
}

// With silence, also when sounds already play, as after a change of device. The mixer counts it, so that its count of
// frames and the device's clock start together.
void WasapiStream::Prefill() {
  BYTE* space = nullptr;
  // Nothing is queued yet on a new client, so the whole buffer can be requested at once.
  if (FAILED(renderer_->GetBuffer(bufferFrames_, &space))) return;
  mixer_.MixSilence(std::as_writable_bytes(std::span(space, bufferFrames_ * format_.BlockAlign())));
  renderer_->ReleaseBuffer(bufferFrames_, 0);
}

void WasapiStream::FillFreeSpace() {
  UINT32 queued = 0;
  // Padding is what is queued but not yet played: with 1,056 frames in the buffer and 576 queued,
  // 480 are requested. On failure or a full buffer the next wake-up tries again.
  if (FAILED(client_->GetCurrentPadding(&queued)) || queued >= bufferFrames_) return;
  const UINT32 frames = bufferFrames_ - queued;
  BYTE* space = nullptr;
  if (FAILED(renderer_->GetBuffer(frames, &space))) return;
  mixer_.MixSoundBuffers(std::as_writable_bytes(std::span(space, frames * format_.BlockAlign())));
  // Hands back as many frames as GetBuffer lent; the two calls must alternate, and the next
  // GetBuffer depends on it.
  renderer_->ReleaseBuffer(frames, 0);
}

std::optional<OutputClock> WasapiStream::GetOutputClock() const {
  OutputClock clock;
  // Position is in the device's own units, and only divided by the frequency does it give seconds.
  // One without the other is useless, so either failure yields nothing.
  if (FAILED(clock_->GetFrequency(&clock.ticksPerSecond)) || FAILED(clock_->GetPosition(&clock.position, nullptr)))
    return std::nullopt;
  return clock;
}

}  // namespace varur
