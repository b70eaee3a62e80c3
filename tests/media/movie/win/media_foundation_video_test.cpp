// The reading of a Media Foundation movie's frames from its samples, by a reader that plays a script.
#include <gtest/gtest.h>

#include <vector>

#include "media/base/win/com_object.h"
#include "media/base/win/dynamic_library.h"
#include "media/movie/win/system_players.h"

namespace test {
namespace {

using namespace varur;

// Media Foundation counts time in units of 100 ns, so a second has 10,000,000 and a twentieth of
// it 500,000.
constexpr std::int64_t kFrameTicks = 500'000;  // 20 frames a second.

// One sample to come: the frame gives its time stamp, and newFormat raises the flag for a changed
// media type on the same sample.
struct ScriptedSample {
  int frame;
  BYTE luma;
  bool newFormat = false;
};

// Two by two IYUV pictures, all of one luma, one for each line of the script, then the end of the stream.
class ScriptedReader final : public ComObject<IMFSourceReader> {
 public:
  explicit ScriptedReader(std::vector<ScriptedSample> script) : script_(std::move(script)) {}

  STDMETHODIMP GetStreamSelection(DWORD, BOOL* selected) override { return *selected = TRUE, S_OK; }
  STDMETHODIMP SetStreamSelection(DWORD, BOOL) override { return S_OK; }
  // The calls that answer E_NOTIMPL are not needed for reading frames. A decoder that came to
  // depend on one would get a failure, not a made-up value.
  STDMETHODIMP GetNativeMediaType(DWORD, DWORD, IMFMediaType**) override { return E_NOTIMPL; }
  STDMETHODIMP GetCurrentMediaType(DWORD, IMFMediaType**) override { return E_NOTIMPL; }
  STDMETHODIMP SetCurrentMediaType(DWORD, DWORD*, IMFMediaType*) override { return E_NOTIMPL; }
  STDMETHODIMP SetCurrentPosition(REFGUID, REFPROPVARIANT) override { return E_NOTIMPL; }
  STDMETHODIMP Flush(DWORD) override { return S_OK; }
  STDMETHODIMP GetServiceForStream(DWORD, REFGUID, REFIID, void**) override { return E_NOTIMPL; }
  STDMETHODIMP GetPresentationAttribute(DWORD, REFGUID, PROPVARIANT*) override { return E_NOTIMPL; }

  STDMETHODIMP ReadSample(DWORD, DWORD, DWORD* stream, DWORD* flags, LONGLONG* time, IMFSample** sample) override {
    // The caller may pass null for the stream's index, but must give room for the flags and the
    // sample.
    if (stream) *stream = 0;
    *sample = nullptr;
    // next_ stays at the end, so every further call reports the end of the stream again, without a
    // sample.
    if (next_ == script_.size()) {
      *flags = MF_SOURCE_READERF_ENDOFSTREAM;
      return S_OK;
    }
    const ScriptedSample& line = script_[next_++];
    *flags = line.newFormat ? MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED : 0;
    *time = line.frame * kFrameTicks;
    return MakeSample(line.luma, sample);
  }

 private:
  static HRESULT MakeSample(BYTE luma, IMFSample** sample) {
    // The functions are looked up at run time, and the statics keep the library loaded and the
    // pointers bound between calls.
    static const DynamicLibrary platform{u"Mfplat.dll"};
    static decltype(&MFCreateSample) createSample = nullptr;
    static decltype(&MFCreateMemoryBuffer) createBuffer = nullptr;
    if (!platform.Bind(createSample, "MFCreateSample") || !platform.Bind(createBuffer, "MFCreateMemoryBuffer"))
      return E_FAIL;

    // IYUV stores the luma of the 2 by 2 pixels in four bytes, then one byte for each chroma
    // plane. 128 is neutral, so the picture is grey.
    constexpr BYTE kPicture[] = {0, 0, 0, 0, 128, 128};
    ComPtr<IMFMediaBuffer> buffer;
    BYTE* bytes = nullptr;
    if (FAILED(createBuffer(sizeof kPicture, &buffer)) || FAILED(buffer->Lock(&bytes, nullptr, nullptr))) return E_FAIL;
    std::copy(std::begin(kPicture), std::end(kPicture), bytes);
    std::fill_n(bytes, 4, luma);
    buffer->Unlock();
    // A new buffer counts as empty whatever was written to it, so its length must be set for the
    // reader to see the six bytes.
    buffer->SetCurrentLength(sizeof kPicture);
    // The sample takes its own reference to the buffer, which therefore outlives the ComPtr here.
    if (FAILED(createSample(sample)) || FAILED((*sample)->AddBuffer(buffer.Get()))) return E_FAIL;
    return S_OK;
  }

  const std::vector<ScriptedSample> script_;
  std::size_t next_ = 0;
};

// Returns the first luma byte, which stands for the whole picture because all its pixels are
// alike, or -1 if there is no picture.
int ShownLuma(FrameDecoder& decoder) {
  const YuvPlanes* const planes = decoder.Planes();
  return planes ? static_cast<int>(planes->luma.Row(0)[0]) : -1;
}

TEST(MediaFoundationVideo, PassesOverASampleOfANewFormatAndHoldsItsPictureAtTheEnd) {
  ASSERT_TRUE(UseMediaFoundation());
  // The rate must agree with kFrameTicks, because the decoder has to turn the samples' times into
  // frame numbers.
  const VideoInfo info{{0, 0, 2, 2}, *FrameRate::Of(20, 1), 8};
  const auto decoder = DecodeMediaFoundationVideo(
      SourceTrack(MakeComObject<ScriptedReader>(std::vector<ScriptedSample>{{0, 10}, {1, 99, true}, {2, 30}, {4, 50}}),
                  MF_SOURCE_READER_FIRST_VIDEO_STREAM),
      info);
  // The first picture is there without any PlayOnTo.
  EXPECT_EQ(ShownLuma(*decoder), 10);
  decoder->PlayOnTo(1);
  EXPECT_EQ(ShownLuma(*decoder), 30);  // Frame 2: the sample that announced a new format is not shown.
  // The decoder answers that it reached frame 5 although no sample came for it, and keeps the
  // picture it had.
  ASSERT_EQ(decoder->PlayOnTo(5), 5);
  EXPECT_EQ(ShownLuma(*decoder), 30);  // Frame 4 is too early for frame 5, and the stream ends before it.
}

}  // namespace
}  // namespace test
