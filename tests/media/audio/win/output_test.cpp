// Records what reaches the desktop's speakers through each output.
#include <gmock/gmock.h>
#include <objbase.h>

#include <algorithm>
#include <mutex>

#include "media/audio/sound.h"
#include "media/audio/sound_loading.h"
#include "media/audio/sound_system.h"
#include "media/audio/win/outputs.h"
#include "media/audio/win/wasapi_stream.h"
#include "media/base/clock.h"
#include "media/base/win/com_object.h"
#include "support/harness/win/host.h"
#include "support/log_capture/log_capture.h"
#include "support/sound_files/sound_files.h"

namespace varur {
namespace {

using namespace test;
using namespace std::chrono_literals;
using testing::HasSubstr;

// Besides the sounds' own rate, this is the mix rate and clock frequency of RecordingDevice below.
constexpr int kRate = 44100;

// The parameter names the output under test. It picks the output in SetUp and is then looked for
// in the log, so a run that quietly opened the other output fails at once.
class Output : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    SetDirectSoundFallback(GetParam() == "DirectSound");
    ASSERT_EQ(StartUpSoundSystem(), 0) << log_.Text();
    ASSERT_THAT(log_.Text(), HasSubstr(GetParam() + " の初期化は正常に終了しました\n"));
  }

  // The sound system goes down before CoUninitialize, as the COM objects that it holds must be
  // released while COM is still up.
  void TearDown() override {
    ShutDownSoundSystem();
    EXPECT_FALSE(IsSoundOutputOpen());
    CoUninitialize();
  }

  // The recorder is handed RunSoundBackgroundWork, so the sounds' background work goes on while
  // the test listens.
  static Recording Listen() { return RecordSound(1500ms, RunSoundBackgroundWork); }

  LogCapture log_;
};

// Each sound is panned fully to one side, so the two channels of one recording measure them apart.
// On the right, 1000 Hz played at one and a half times its rate gives 1500 Hz, and 6 dB less turns
// an amplitude of 10000 into 10000 * 10^(-6/20), about 5012.
TEST_P(Output, PlaysAtTheRightPitchAndLevelOnTheRightSide) {
  const int effect = LoadSoundMemImage({}, MakeWaveFile(Tone(440, kRate, kRate), kRate), 2);
  SetSoundHandlePan(-kFullPan, effect);
  PlaySoundHandle(effect, PlayType::kLoop);

  // 4410 frames are 100 whole cycles of 1000 Hz and the full second is 1000 of them, so the jump
  // from the end back to the loop start keeps the phase and does not blur the pitch.
  const int music = LoadSoundMemImage({}, EncodeVorbis(Tone(1000, kRate, kRate), kRate, 1, {"LOOPSTART=4410"}));
  SetSoundHandlePan(kFullPan, music);
  // The volume counts in hundredths of a decibel with 10000 as the unchanged level, so this is 6
  // dB down.
  SetSoundHandleVolumeDb(10000 - 600, music);
  SetSoundHandleFrequency(kRate * 3 / 2, music);
  PlaySoundHandle(music, PlayType::kLoop);

  const Recording heard = Listen();
  EXPECT_NEAR(MeasurePitch(heard.left, kRecordingRate), 440, 2);
  EXPECT_NEAR(MeasureAmplitude(heard.left), 10000, 300);
  EXPECT_NEAR(MeasurePitch(heard.right, kRecordingRate), 1500, 5);
  EXPECT_NEAR(MeasureAmplitude(heard.right), 5012, 300);

  SuspendResumeSounds(true);
  // Sound already on its way to the speakers may still be heard after the suspension, so short
  // recordings are repeated until one is quiet.
  EXPECT_TRUE(WaitUntil([] { return MeasureAmplitude(RecordSound(200ms).left) < 10; }));
  SuspendResumeSounds(false);
  EXPECT_NEAR(MeasurePitch(Listen().right, kRecordingRate), 1500, 5);
}

// Two seconds of tone entered at 500 ms leave 1.5 seconds to play. The lower bound of 1.3 seconds
// leaves some slack, but catches a sound that is cut short or reported as finished too early.
TEST_P(Output, SoundsEndByThemselvesInTheirOwnTime) {
  for (const auto mode : {SoundDataMode::kDecoded, SoundDataMode::kImageStream}) {
    const int sound = LoadSoundMemImage({.dataMode = mode}, MakeWaveFile(Tone(440, 2 * kRate, kRate), kRate));
    ASSERT_EQ(SetSoundHandlePlayPositionTime(500, sound), 0);
    const std::uint64_t start = GetTickMicroseconds();
    // The last argument keeps the position just set, which the next check relies on: a start from
    // the top would report a time near 0.
    PlaySoundHandle(sound, PlayType::kOnce, false);
    EXPECT_GE(GetSoundHandlePlayTime(sound), 500);
    EXPECT_TRUE(WaitUntil([&] {
      // Nothing else in this loop does the background work, so the poll has to do it itself.
      RunSoundBackgroundWork();
      return IsSoundHandlePlaying(sound) == 0;
    }));
    EXPECT_GT(GetTickMicroseconds() - start, 1'300'000u);
  }
}

TEST_P(Output, Plays32BitIntegers) {
  std::vector<std::int32_t> samples;
  // Each value moves into the upper half of 32 bits: 10000 becomes 655360000, which must come out
  // at the same loudness as the 16-bit 10000. Even -32768 * 65536 still fits, being the lowest
  // 32-bit value.
  for (const std::int16_t sample : Tone(440, kRate, kRate)) samples.push_back(sample * 65536);
  const int sound = LoadSoundMemImage(
      {}, WaveFileOf({FormatChunk(1, 1, kRate, 32), RiffChunk("data", std::as_bytes(std::span(samples)))}));
  ASSERT_GE(sound, 0) << log_.Text();
  PlaySoundHandle(sound, PlayType::kLoop);
  const Recording heard = Listen();
  EXPECT_NEAR(MeasurePitch(heard.left, kRecordingRate), 440, 2);
  EXPECT_NEAR(MeasureAmplitude(heard.left), 10000, 300);
}

// A default device that keeps every buffer that it is given, and plays each at once.
class RecordingDevice final
    : public WithInterfaces<ComObject<IMMDeviceEnumerator>, IMMDevice, IAudioClient, IAudioRenderClient, IAudioClock> {
 public:
  // GetBufferSize reports this size and GetCurrentPadding always reports nothing queued, so the
  // whole buffer is free whenever the stream asks.
  static constexpr UINT32 kBufferFrames = 480;

  // Returns a copy made under the lock, since the stream may be adding a buffer at the same
  // moment.
  std::vector<std::vector<std::int16_t>> Buffers() {
    const std::scoped_lock lock(mutex_);
    return buffers_;
  }

  STDMETHODIMP EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection**) override { return E_NOTIMPL; }
  // One object takes all the roles: it hands itself out as the device here, and as client,
  // renderer and clock through QueryInterface in Activate and GetService.
  STDMETHODIMP GetDefaultAudioEndpoint(EDataFlow, ERole, IMMDevice** device) override {
    return HandOut<IMMDevice>(this, device);
  }
  STDMETHODIMP GetDevice(LPCWSTR, IMMDevice**) override { return E_NOTIMPL; }
  STDMETHODIMP RegisterEndpointNotificationCallback(IMMNotificationClient*) override { return S_OK; }
  STDMETHODIMP UnregisterEndpointNotificationCallback(IMMNotificationClient*) override { return S_OK; }

  STDMETHODIMP Activate(REFIID id, DWORD, PROPVARIANT*, void** object) override { return QueryInterface(id, object); }
  STDMETHODIMP OpenPropertyStore(DWORD, IPropertyStore**) override { return E_NOTIMPL; }
  STDMETHODIMP GetId(LPWSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP GetState(DWORD*) override { return E_NOTIMPL; }

  STDMETHODIMP Initialize(AUDCLNT_SHAREMODE, DWORD, REFERENCE_TIME, REFERENCE_TIME, const WAVEFORMATEX*,
                          LPCGUID) override {
    return S_OK;
  }
  STDMETHODIMP GetBufferSize(UINT32* frames) override { return *frames = kBufferFrames, S_OK; }
  STDMETHODIMP GetStreamLatency(REFERENCE_TIME*) override { return E_NOTIMPL; }
  STDMETHODIMP GetCurrentPadding(UINT32* frames) override { return *frames = 0, S_OK; }
  STDMETHODIMP IsFormatSupported(AUDCLNT_SHAREMODE, const WAVEFORMATEX*, WAVEFORMATEX**) override { return S_OK; }
  // The caller frees the format with CoTaskMemFree, so it has to come from CoTaskMemAlloc. Mono
  // 16-bit frames take 2 bytes, hence 88200 bytes a second.
  STDMETHODIMP GetMixFormat(WAVEFORMATEX** format) override {
    *format = static_cast<WAVEFORMATEX*>(CoTaskMemAlloc(sizeof(WAVEFORMATEX)));
    **format = {.wFormatTag = WAVE_FORMAT_PCM,
                .nChannels = 1,
                .nSamplesPerSec = kRate,
                .nAvgBytesPerSec = 2 * kRate,
                .nBlockAlign = 2,
                .wBitsPerSample = 16};
    return S_OK;
  }
  // Periods count in units of 100 ns, so 100'000 is 10 ms, or 441 frames at this rate: a little
  // less than the buffer holds.
  STDMETHODIMP GetDevicePeriod(REFERENCE_TIME* period, REFERENCE_TIME* shortest) override {
    *period = *shortest = 100'000;
    return S_OK;
  }
  STDMETHODIMP Start() override { return S_OK; }
  STDMETHODIMP Stop() override { return S_OK; }
  STDMETHODIMP Reset() override { return S_OK; }
  STDMETHODIMP SetEventHandle(HANDLE) override { return E_NOTIMPL; }
  STDMETHODIMP GetService(REFIID id, void** object) override { return QueryInterface(id, object); }

  STDMETHODIMP GetBuffer(UINT32 frames, BYTE** data) override {
    // The filler is not zero, so that a buffer that the stream leaves unwritten cannot pass for
    // silence.
    space_.assign(frames, 77);
    *data = reinterpret_cast<BYTE*>(space_.data());
    return S_OK;
  }
  // The flags are ignored, so a buffer merely marked as silent would be kept with its filler. Only
  // zeros really written count as silence.
  STDMETHODIMP ReleaseBuffer(UINT32, DWORD) override {
    const std::scoped_lock lock(mutex_);
    buffers_.push_back(space_);
    return S_OK;
  }

  STDMETHODIMP GetFrequency(UINT64* frequency) override { return *frequency = kRate, S_OK; }
  // The clock stands still at the start however many buffers arrive.
  STDMETHODIMP GetPosition(UINT64* position, UINT64*) override { return *position = 0, S_OK; }
  STDMETHODIMP GetCharacteristics(DWORD*) override { return E_NOTIMPL; }

 private:
  // The stream writes here through a bare pointer between GetBuffer and ReleaseBuffer, so nothing
  // may resize it in between. The mutex guards buffers_ alone.
  std::vector<std::int16_t> space_;
  std::mutex mutex_;
  std::vector<std::vector<std::int16_t>> buffers_;
};

// What the device first gets is silence, also from the stream that follows the default device while a sound plays.
TEST(WasapiStream, FillsTheDevicesBufferWithSilenceBeforeItStarts) {
  Mixer mixer;
  const Samples tone = Tone(440, kRate, kRate);
  auto wave = std::make_shared<Wave>(WaveFormat{1, kRate});
  ASSERT_TRUE(wave->data.Assign(std::as_bytes(std::span(tone))));
  const std::unique_ptr<SoundBuffer> sound = mixer.CreateSoundBuffer(wave);
  for (const bool playing : {false, true}) {
    SCOPED_TRACE(playing);
    if (playing) sound->Play(true);
    const ComPtr<RecordingDevice> device = MakeComObject<RecordingDevice>();
    {
      // The inner scope ends the stream before the buffers are examined, while the mixer and the
      // device outlive it.
      WasapiStream stream(mixer);
      ASSERT_TRUE(stream.Start(*device.Get()));
      // The first buffer must be the silence and the second the first one that is mixed, so the
      // test needs both.
      ASSERT_TRUE(WaitUntil([&] { return device->Buffers().size() >= 2; }));
    }
    const auto buffers = device->Buffers();
    EXPECT_EQ(buffers[0].size(), RecordingDevice::kBufferFrames);
    EXPECT_THAT(buffers[0], testing::Each(0));
    // 480 frames hold almost five cycles of 440 Hz, so a playing tone is sure to show a peak,
    // while the round without a sound must stay quiet.
    EXPECT_EQ(std::ranges::max(buffers[1]) > 1000, playing);
  }
}

// The parameter becomes the end of the test's name, as in "/WASAPI", and so must stay made of
// characters that a test name allows.
INSTANTIATE_TEST_SUITE_P(, Output, testing::Values("WASAPI", "DirectSound"),
                         [](const auto& instance) { return instance.param; });

}  // namespace
}  // namespace varur
