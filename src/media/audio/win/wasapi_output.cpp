// The output that follows the default device from one WASAPI stream to the next.
#include <atomic>

#include "media/audio/win/outputs.h"
#include "media/audio/win/wasapi_stream.h"
#include "media/base/log.h"
#include "media/base/win/com_object.h"

namespace varur {
namespace {

// Is called on a thread of the system, so it only takes note.
class AudioDeviceWatcher final : public ComObject<IMMNotificationClient> {
 public:
  // Reads and clears in one step, so a change reported meanwhile is not lost. Several changes
  // between two calls count as one.
  bool TakeChange() { return defaultDeviceChanged_.exchange(false); }

  STDMETHODIMP OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR) override {
    // The system reports a new default for each role separately; only the one for ordinary
    // playback counts.
    if (flow == eRender && role == eConsole) defaultDeviceChanged_ = true;
    return S_OK;
  }
  STDMETHODIMP OnDeviceStateChanged(LPCWSTR, DWORD) override { return S_OK; }
  STDMETHODIMP OnDeviceAdded(LPCWSTR) override { return S_OK; }
  STDMETHODIMP OnDeviceRemoved(LPCWSTR) override { return S_OK; }
  STDMETHODIMP OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

 private:
  std::atomic<bool> defaultDeviceChanged_ = false;
};

// The watcher outlives each stream, so sound comes back when a device does after none was left.
class WasapiOutput final : public SoundOutput {
 public:
  ~WasapiOutput() override {
    // The stream goes before the mixer it was made with. The watcher is then unregistered while it
    // still exists, if it was ever registered.
    stream_.reset();
    if (devices_) devices_->UnregisterEndpointNotificationCallback(watcher_.Get());
  }

  // Serves the first start and each later one. On failure stream_ stays empty, but the enumerator
  // and the watcher remain, so a later change of device can still be noticed.
  bool Start() {
    AddLogTextU16(u"WASAPI の初期化を行います\n");
    {
      const LogIndent indent;
      auto stream = std::unique_ptr<WasapiStream>(new WasapiStream(mixer_));
      // The watch comes first because it supplies the enumerator that the stream starts from.
      if (!WatchDevices() || !stream->Start(*devices_.Get())) return false;
      stream_ = std::move(stream);
    }
    open_ = true;
    AddLogTextU16(u"WASAPI の初期化は正常に終了しました\n");
    return true;
  }

  std::unique_ptr<SoundBuffer> CreateSoundBuffer(const std::shared_ptr<Wave>& wave) override {
    // Buffers come from the mixer rather than the stream, so they can be made even while no device
    // is open.
    return mixer_.CreateSoundBuffer(wave);
  }

  bool IsOpen() const override { return open_; }

  void FollowDefaultDevice() override {
    // Without a change this costs one atomic exchange. Otherwise the old stream is gone before the
    // new one starts, so two never draw on the mixer together. If the start fails, the output
    // stays closed until the next change.
    if (!watcher_->TakeChange()) return;
    stream_.reset();
    open_ = Start();
  }

 private:
  bool WatchDevices() {
    // A restart finds the enumerator in place and must not register the watcher a second time.
    if (devices_) return true;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&devices_)))) {
      AddLogTextU16(u"IMMDeviceEnumerator の取得に失敗しました\n");
      return false;
    }
    devices_->RegisterEndpointNotificationCallback(watcher_.Get());
    return true;
  }

  // Declared ahead of the stream, and so destroyed after it.
  Mixer mixer_;
  ComPtr<AudioDeviceWatcher> watcher_ = MakeComObject<AudioDeviceWatcher>();
  ComPtr<IMMDeviceEnumerator> devices_;
  std::unique_ptr<WasapiStream> stream_;
  std::atomic<bool> open_ = false;
};

}  // namespace

// A failed start destroys the output here, which also unregisters the watcher if it got that far.
std::unique_ptr<SoundOutput> StartWasapiOutput() {
  auto output = std::unique_ptr<WasapiOutput>(new WasapiOutput());
  return output->Start() ? std::move(output) : nullptr;
}

}  // namespace varur
