/*
 * Binds Media Foundation's functions at run time, starts and ends the platform on demand, and
 * reads samples from one stream of a source reader. UseMediaFoundation hands out the table of
 * functions that MakeMediaType and other callers work through. One mutex guards the started flag,
 * so each successful start is matched by at most one shutdown. SourceTrack remembers whether a
 * seek is still unanswered, and reads once more before it lets its reader go. SampleLock then
 * gives access to the bytes of a sample that was read.
 */
#include "media/audio/win/media_foundation.h"

#include <mutex>
#include <utility>

#include "media/base/win/dynamic_library.h"

namespace varur {
namespace {

// Adds the start and shutdown functions to the public table. Callers see only the base, so they
// cannot start or end the platform past the flag below.
struct Binding : MediaFoundation {
  const DynamicLibrary platform{u"Mfplat.dll"};
  const DynamicLibrary readers{u"Mfreadwrite.dll"};
  decltype(&MFStartup) startUp = nullptr;
  decltype(&MFShutdown) shutDown = nullptr;

  // Members are initialized in the order they are declared, so this has to follow the libraries
  // and the two pointers, whose null initializers would otherwise wipe out what was bound. The
  // chain stops at the first function not found and leaves the later ones null.
  const bool complete = platform.Bind(startUp, "MFStartup") && platform.Bind(shutDown, "MFShutdown") &&
                        platform.Bind(createMediaType, "MFCreateMediaType") &&
                        platform.Bind(createWaveFormat, "MFCreateWaveFormatExFromMFMediaType") &&
                        platform.Bind(createAttributes, "MFCreateAttributes") &&
                        platform.Bind(createAsyncResult, "MFCreateAsyncResult") &&
                        platform.Bind(invokeCallback, "MFInvokeCallback") &&
                        readers.Bind(createReaderFromByteStream, "MFCreateSourceReaderFromByteStream") &&
                        readers.Bind(createReaderFromUrl, "MFCreateSourceReaderFromURL");
};

// Never unloaded: its work threads may still be on their way out after the shutdown.
const Binding& GetBinding() {
  // Only the reference is static, so no destructor runs for the object at exit.
  static const Binding& binding = *new Binding;
  return binding;
}

std::mutex startMutex;
bool started = false;

}  // namespace

const MediaFoundation* UseMediaFoundation() {
  constexpr ULONG kVersion = 0x20070;
  const std::scoped_lock lock(startMutex);
  const Binding& binding = GetBinding();
  // A failed start leaves the flag false, so the next call tries again. With a function missing,
  // startUp is not called at all.
  if (!started) started = binding.complete && SUCCEEDED(binding.startUp(kVersion, MFSTARTUP_FULL));
  return started ? &binding : nullptr;
}

void EndMediaFoundation() {
  const std::scoped_lock lock(startMutex);
  // The exchange makes a second call, or one without a start before it, do nothing.
  // UseMediaFoundation may start the platform again later.
  if (std::exchange(started, false)) GetBinding().shutDown();
}

ComPtr<IMFMediaType> MakeMediaType(const MediaFoundation& api, REFGUID majorType, REFGUID subtype) {
  ComPtr<IMFMediaType> type;
  const bool made = SUCCEEDED(api.createMediaType(&type)) && SUCCEEDED(type->SetGUID(MF_MT_MAJOR_TYPE, majorType)) &&
                    SUCCEEDED(type->SetGUID(MF_MT_SUBTYPE, subtype));
  return made ? type : nullptr;
}

SourceTrack::SourceTrack(ComPtr<IMFSourceReader> reader, DWORD stream) : reader_(std::move(reader)), stream_(stream) {
  // All streams go off before the one goes on; the other way round would switch off the wanted one
  // too. The reader must not be null.
  reader_->SetStreamSelection(MF_SOURCE_READER_ALL_STREAMS, FALSE);
  reader_->SetStreamSelection(stream_, TRUE);
}

// The source of the move loses its seek flag along with its reader, or its destructor would read
// through a null pointer.
SourceTrack::SourceTrack(SourceTrack&& other) noexcept
    : reader_(std::move(other.reader_)), stream_(other.stream_), seeking_(std::exchange(other.seeking_, false)) {}

SourceTrack& SourceTrack::operator=(SourceTrack&& other) noexcept {
  if (this != &other) {
    // Must come before the reader is replaced, because that may release the old one in the middle
    // of its seek.
    AnswerSeek();
    reader_ = std::move(other.reader_);
    stream_ = other.stream_;
    seeking_ = std::exchange(other.seeking_, false);
  }
  return *this;
}

SourceTrack::~SourceTrack() { AnswerSeek(); }

// Whatever the answer is, the source has done with the seek once it is there.
void SourceTrack::AnswerSeek() {
  // Read clears the flag itself, so a seek is answered once.
  if (seeking_) static_cast<void>(Read());
}

ComPtr<IMFMediaType> SourceTrack::CurrentType() const {
  ComPtr<IMFMediaType> type;
  return SUCCEEDED(reader_->GetCurrentMediaType(stream_, &type)) ? type : nullptr;
}

bool SourceTrack::SetType(IMFMediaType& type) {
  return SUCCEEDED(reader_->SetCurrentMediaType(stream_, nullptr, &type));
}

std::optional<std::int64_t> SourceTrack::Duration() const {
  PROPVARIANT value{};
  if (FAILED(reader_->GetPresentationAttribute(MF_SOURCE_READER_MEDIASOURCE, MF_PD_DURATION, &value)))
    return std::nullopt;
  // The value is unsigned but read as signed, so one too large for 64 signed bits shows up as
  // negative and counts as unknown.
  return value.vt == VT_UI8 && value.hVal.QuadPart >= 0 ? std::optional(value.hVal.QuadPart) : std::nullopt;
}

bool SourceTrack::Seek(std::int64_t time) {
  PROPVARIANT position{};
  position.vt = VT_I8;
  position.hVal.QuadPart = time;
  const bool sought = SUCCEEDED(reader_->SetCurrentPosition(GUID{}, position));
  // A seek that fails does not cancel an earlier one still waiting for its answer, hence the or.
  seeking_ |= sought;
  return sought;
}

// The sample outlives each turn of the loop, so formatChanged adds up while flaggedAsNewFormat is
// set afresh. If one call brings only the news of a format and the next brings data without a
// flag, the result has formatChanged true and flaggedAsNewFormat false.
auto SourceTrack::Read() -> std::expected<Sample, NoSample> {
  seeking_ = false;
  for (Sample sample;;) {
    DWORD flags = 0;
    if (FAILED(reader_->ReadSample(stream_, 0, nullptr, &flags, &sample.time, &sample.data)))
      return std::unexpected(NoSample::kFailure);
    sample.flaggedAsNewFormat = (flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED) != 0;
    sample.formatChanged |= sample.flaggedAsNewFormat;
    if (sample.data) return sample;
    // News of a format or a gap may come without a sample.
    const DWORD news = MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED | MF_SOURCE_READERF_STREAMTICK;
    // A call without data is repeated only if it brought news and not the end. Anything else stops
    // here, so the loop cannot spin on empty answers.
    if ((flags & MF_SOURCE_READERF_ENDOFSTREAM) || !(flags & news)) return std::unexpected(NoSample::kEnd);
  }
}

SampleLock::SampleLock(IMFSample& sample) {
  BYTE* data = nullptr;
  DWORD length = 0;
  // A sample may consist of several buffers. Joining them first lets one span cover it all.
  if (SUCCEEDED(sample.ConvertToContiguousBuffer(&buffer_)) && SUCCEEDED(buffer_->Lock(&data, nullptr, &length))) {
    bytes_ = std::as_bytes(std::span(data, length));
  } else {
    // The buffer may be there though its lock failed. Dropping it keeps the destructor from
    // unlocking what was never locked.
    buffer_.Reset();
  }
}

SampleLock::~SampleLock() {
  if (buffer_) buffer_->Unlock();
}

}  // namespace varur
