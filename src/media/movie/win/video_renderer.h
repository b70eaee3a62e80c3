// What other filters expect of a video renderer besides rendering: statistics, and word of frames that come late.
#pragma once

#include "media/audio/win/direct_show/renderer.h"
// After DirectShow's own header.
#include <amvideo.h>

// MinGW's header does not tie this identifier to its type.
template <>
inline const GUID& __mingw_uuidof<IQualProp>() {
  return IID_IQualProp;
}

namespace varur {

class VideoRenderer : public WithInterfaces<direct_show::Renderer, IQualProp, IQualityControl, IAMovieSetup> {
 public:
  // Times are in milliseconds, and the rate is in frames for 100 seconds. A late frame is still shown.
  STDMETHODIMP get_FramesDroppedInRenderer(int* frames) override;
  STDMETHODIMP get_FramesDrawn(int* frames) override;
  STDMETHODIMP get_AvgFrameRate(int* rate) override;
  STDMETHODIMP get_Jitter(int* deviation) override;
  STDMETHODIMP get_AvgSyncOffset(int* mean) override;
  STDMETHODIMP get_DevSyncOffset(int* deviation) override;

  STDMETHODIMP SetSink(IQualityControl* sink) override;
  STDMETHODIMP Notify(IBaseFilter*, Quality) override { return S_OK; }

  // It is put into its graph by hand, so there is nothing to register.
  STDMETHODIMP Register() override { return S_FALSE; }
  STDMETHODIMP Unregister() override { return S_FALSE; }

 protected:
  explicit VideoRenderer(REFCLSID classId) : WithInterfaces(classId) {}

 private:
  struct Series {
    void Add(REFERENCE_TIME ticks);
    double Mean() const { return count == 0 ? 0 : sum / count; }
    double Deviation() const;

    int count = 0;
    double sum = 0;
    double sumOfSquares = 0;
  };

  void OnSampleShown(const Timing& timing) override;
  HRESULT Report(int* out, auto measure);

  Series lateness_;
  Series intervals_;
  std::optional<Timing> previous_;
  IQualityControl* sink_ = nullptr;  // Not counted, by the interface's rule.
};

}  // namespace varur
