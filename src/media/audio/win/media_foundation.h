// Media Foundation, which some editions of Windows lack, and the reading of samples that sounds and movies share.
#pragma once

#include <windows.h>

#include <mfapi.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "media/base/win/com_ptr.h"

namespace varur {

struct MediaFoundation {
  decltype(&MFCreateMediaType) createMediaType = nullptr;
  decltype(&MFCreateWaveFormatExFromMFMediaType) createWaveFormat = nullptr;
  decltype(&MFCreateAttributes) createAttributes = nullptr;
  decltype(&MFCreateAsyncResult) createAsyncResult = nullptr;
  decltype(&MFInvokeCallback) invokeCallback = nullptr;
  decltype(&MFCreateSourceReaderFromByteStream) createReaderFromByteStream = nullptr;
  decltype(&MFCreateSourceReaderFromURL) createReaderFromUrl = nullptr;
};

// Starts it on first use, on any thread. Null when it is missing or does not start.
const MediaFoundation* UseMediaFoundation();
// Once every sound and movie is gone.
void EndMediaFoundation();

// Null on failure.
ComPtr<IMFMediaType> MakeMediaType(const MediaFoundation& api, REFGUID majorType, REFGUID subtype);

// One stream of a source reader. Times are in 100 ns.
class SourceTrack {
 public:
  struct Sample {
    ComPtr<IMFSample> data;
    std::int64_t time = 0;
    bool formatChanged = false;       // With this sample or with news that came before it.
    bool flaggedAsNewFormat = false;  // By the call that gave this very sample.
  };
  enum class NoSample { kEnd, kFailure };

  // Switches the other streams off, whose samples would otherwise pile up unread.
  SourceTrack(ComPtr<IMFSourceReader> reader, DWORD stream);
  SourceTrack(SourceTrack&& other) noexcept;
  SourceTrack& operator=(SourceTrack&& other) noexcept;
  // Sees a seek through first.
  ~SourceTrack();

  ComPtr<IMFMediaType> CurrentType() const;  // Null when there is no such stream.
  bool SetType(IMFMediaType& type);
  std::optional<std::int64_t> Duration() const;

  // Reading goes on from this time or somewhat earlier.
  bool Seek(std::int64_t time);
  std::expected<Sample, NoSample> Read();

 private:
  void AnswerSeek();

  ComPtr<IMFSourceReader> reader_;
  DWORD stream_;
  // A reader seeks in the background, and a source that is shut down in the middle of that may corrupt memory, as
  // Wine's does. The next sample comes only once the seek is done, so one is read before the reader goes.
  bool seeking_ = false;
};

// The bytes of a sample, for as long as this lives. Empty if they cannot be had.
class SampleLock {
 public:
  explicit SampleLock(IMFSample& sample);
  SampleLock(const SampleLock&) = delete;
  SampleLock& operator=(const SampleLock&) = delete;
  ~SampleLock();

  std::span<const std::byte> Bytes() const { return bytes_; }

 private:
  ComPtr<IMFMediaBuffer> buffer_;
  std::span<const std::byte> bytes_;
};

}  // namespace varur
