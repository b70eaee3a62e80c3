/*
 * Plays a wave through a DirectSound buffer as large as its data. CreateDirectSoundBuffer only
 * makes the buffer, and Write copies the sound into it. Positions are frames on the outside and
 * bytes towards DirectSound, converted by the wave's format. The private overrides carry out what
 * the SoundBuffer base asks for, such as playing, moving and setting levels.
 */
#include "media/audio/win/direct_sound_buffer.h"

#include <algorithm>

#include "media/base/log.h"
#include "media/base/win/com_ptr.h"

namespace varur {
namespace {

constexpr DWORD kNeededFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_STATIC;
// The extra flags give a finer play position, sound while another window has the focus, and a
// variable frequency. A device may refuse them, and creation then falls back to kNeededFlags.
constexpr DWORD kWantedFlags = kNeededFlags | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLFREQUENCY;

class DirectSoundBuffer final : public SoundBuffer {
 public:
  DirectSoundBuffer(const Wave& wave, ComPtr<IDirectSoundBuffer> buffer)
      : SoundBuffer(wave), buffer_(std::move(buffer)) {}
  ~DirectSoundBuffer() override { Halt(); }

  int Position() const override {
    // Stays 0 when the call fails, which reads as the start of the sound.
    DWORD bytes = 0;
    buffer_->GetCurrentPosition(&bytes, nullptr);
    return static_cast<int>(Format().FramesIn(bytes));
  }

  bool Write(int frame, std::span<const std::byte> bytes) override {
    void* regions[2] = {};
    DWORD sizes[2] = {};
    // The buffer is circular, so a range across its end comes back in two parts. In a buffer of
    // 1000 bytes, 300 bytes at 900 give 100 in the first region and 200 at the start in the
    // second. Without a wrap the second size is 0 and its copy does nothing.
    if (FAILED(buffer_->Lock(Offset(frame), bytes.size(), &regions[0], &sizes[0], &regions[1], &sizes[1], 0))) {
      AddLogTextU16(u"サウンドデータの転送に失敗しました_1");
      return false;
    }
    std::ranges::copy(bytes.first(sizes[0]), static_cast<std::byte*>(regions[0]));
    std::ranges::copy(bytes.subspan(sizes[0], sizes[1]), static_cast<std::byte*>(regions[1]));
    if (SUCCEEDED(buffer_->Unlock(regions[0], sizes[0], regions[1], sizes[1]))) return true;
    AddLogTextU16(u"サウンドデータの転送に失敗しました_2");
    return false;
  }

 private:
  DWORD Offset(int frame) const { return static_cast<DWORD>(Format().BytesOf(frame)); }

  bool Run(bool loop) override { return SUCCEEDED(buffer_->Play(0, 0, loop ? DSBPLAY_LOOPING : 0)); }
  void Halt() override { buffer_->Stop(); }
  bool MoveTo(int frame) override { return SUCCEEDED(buffer_->SetCurrentPosition(Offset(frame))); }
  // Has no effect on a buffer that was created without frequency control, and the failure is
  // ignored.
  void UpdateFrequency() override { buffer_->SetFrequency(Frequency()); }

  bool IsRunning() const override {
    DWORD status = 0;
    // A failed query counts as not playing.
    return SUCCEEDED(buffer_->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
  }

  void UpdateGains() override {
    const auto [level, pan] = DeviceLevels(Settings(), Format().channels);
    buffer_->SetPan(pan);
    buffer_->SetVolume(level);
  }

  ComPtr<IDirectSoundBuffer> buffer_;
};

}  // namespace

WAVEFORMATEX ToWindows(const WaveFormat& format) {
  return {.wFormatTag = std::to_underlying(format.kind),
          .nChannels = static_cast<WORD>(format.channels),
          .nSamplesPerSec = static_cast<DWORD>(format.rate),
          .nAvgBytesPerSec = static_cast<DWORD>(format.BytesPerSecond()),
          .nBlockAlign = static_cast<WORD>(format.BlockAlign()),
          .wBitsPerSample = static_cast<WORD>(format.bits),
          .cbSize = 0};
}

std::unique_ptr<SoundBuffer> CreateDirectSoundBuffer(IDirectSound& device, const Wave& wave) {
  WAVEFORMATEX format = ToWindows(wave.format);
  DSBUFFERDESC description{};
  description.dwSize = sizeof description;
  description.dwBufferBytes = static_cast<DWORD>(wave.data.size());
  description.lpwfxFormat = &format;
  // The fuller set of flags comes first, so the plain one is used only when the device refuses it.
  // Null means that both failed.
  for (const DWORD flags : {kWantedFlags, kNeededFlags}) {
    description.dwFlags = flags;
    if (ComPtr<IDirectSoundBuffer> buffer; SUCCEEDED(device.CreateSoundBuffer(&description, &buffer, nullptr)))
      return std::unique_ptr<DirectSoundBuffer>(new DirectSoundBuffer(wave, std::move(buffer)));
  }
  return nullptr;
}

}  // namespace varur
