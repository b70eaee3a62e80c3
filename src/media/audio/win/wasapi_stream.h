// A shared-mode stream on one device, and the thread that keeps it filled from the mixer.
#pragma once

#include <audioclient.h>
#include <mmdeviceapi.h>

#include <atomic>
#include <memory>
#include <optional>

#include "media/audio/mixer.h"
#include "media/base/thread.h"
#include "media/base/win/com_ptr.h"

namespace varur {

class WasapiStream {
 public:
  explicit WasapiStream(Mixer& mixer) : mixer_(mixer) {}
  ~WasapiStream();

  // On the default device. Logs what it finds, and why it fails.
  bool Start(IMMDeviceEnumerator& devices);

 private:
  bool ActivateClient();
  void ReadPeriod();
  bool InitializeClient(const WAVEFORMATEX& format);
  bool GetServices();
  bool StartPlayThread();

  void Prefill();
  void FillFreeSpace();
  std::optional<OutputClock> GetOutputClock() const;

  Mixer& mixer_;
  ComPtr<IMMDevice> device_;
  ComPtr<IAudioClient> client_;
  ComPtr<IAudioClock> clock_;
  ComPtr<IAudioRenderClient> renderer_;
  MixOutputFormat format_;
  REFERENCE_TIME period_ = 0;
  UINT32 bufferFrames_ = 0;
  std::atomic<bool> stopping_ = false;
  LibThread playThread_;
};

}  // namespace varur
