/*
 * Binds the Audio Compression Manager at run time and runs one conversion to PCM for each
 * AcmStream. LoadAcm must come before the first Open, and FreeAcm after the last stream is gone,
 * since the streams call through the shared function table even in their destructor. Step feeds
 * the coded data through in small runs, with offset_ counting bytes taken in and position_ bytes
 * given out.
 */
#include "media/audio/win/acm_stream.h"

#include <algorithm>

#include "media/base/win/dynamic_library.h"

namespace varur {
namespace {

struct Acm {
  bool Bind() {
    return library.Bind(formatSuggest, "acmFormatSuggest") && library.Bind(metrics, "acmMetrics") &&
           library.Bind(open, "acmStreamOpen") && library.Bind(close, "acmStreamClose") &&
           library.Bind(size, "acmStreamSize") && library.Bind(prepare, "acmStreamPrepareHeader") &&
           library.Bind(convert, "acmStreamConvert") && library.Bind(unprepare, "acmStreamUnprepareHeader");
  }

  DynamicLibrary library{u"msacm32.dll"};
  decltype(&acmFormatSuggest) formatSuggest = nullptr;
  decltype(&acmMetrics) metrics = nullptr;
  decltype(&acmStreamOpen) open = nullptr;
  decltype(&acmStreamClose) close = nullptr;
  decltype(&acmStreamSize) size = nullptr;
  decltype(&acmStreamPrepareHeader) prepare = nullptr;
  decltype(&acmStreamConvert) convert = nullptr;
  decltype(&acmStreamUnprepareHeader) unprepare = nullptr;
};

// Null unless every function was found, so a non-null table can be called without checking its
// pointers.
std::unique_ptr<Acm> acm;

}  // namespace

void LoadAcm() {
  acm = std::unique_ptr<Acm>(new Acm());
  if (!acm->Bind()) acm.reset();
}

void FreeAcm() { acm.reset(); }

std::size_t LargestAcmFormat() {
  DWORD bytes = 0;
  if (acm) acm->metrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &bytes);
  return bytes;
}

std::unique_ptr<AcmStream> AcmStream::Open(AcmSound& sound) {
  if (!acm) return nullptr;
  std::unique_ptr<AcmStream> stream(new AcmStream(sound));
  WAVEFORMATEX* const source = stream->SourceFormat();
  WAVEFORMATEX* const output = &stream->output_;
  // Only the PCM tag set in output_ is fixed; the codec chooses the rate, channels and width.
  if (acm->formatSuggest(nullptr, source, output, sizeof *output, ACM_FORMATSUGGESTF_WFORMATTAG) != 0) return nullptr;
  if (acm->open(&stream->handle_, nullptr, source, output, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0)
    return nullptr;
  return stream;
}

AcmStream::~AcmStream() {
  if (handle_) acm->close(handle_, 0);
}

std::size_t AcmStream::StepBytes() const {
  constexpr std::size_t kUsualStep = 2048;
  // A step must hold at least one block, as whole blocks are converted: a block of 4096 bytes
  // raises the step to 4096.
  return std::max<std::size_t>(kUsualStep, SourceFormat()->nBlockAlign);
}

std::size_t AcmStream::DecodedBytes(std::size_t codedBytes) const {
  DWORD bytes = 0;
  return acm->size(handle_, static_cast<DWORD>(codedBytes), &bytes, ACM_STREAMSIZEF_SOURCE) == 0 ? bytes : 0;
}

std::span<const std::byte> AcmStream::Step(std::span<std::byte> room) {
  // A codec may take in a step, such as the start of an MP3 file, without giving anything out yet.
  while (offset_ < sound_.data.size()) {
    ACMSTREAMHEADER header{.cbStruct = sizeof header,
                           .pbSrc = reinterpret_cast<BYTE*>(&sound_.data[offset_]),
                           .cbSrcLength = static_cast<DWORD>(std::min(StepBytes(), sound_.data.size() - offset_)),
                           .pbDst = reinterpret_cast<BYTE*>(room.data()),
                           .cbDstLength = static_cast<DWORD>(room.size())};
    if (acm->prepare(handle_, &header, 0) != 0) break;
    const bool converted = acm->convert(handle_, &header, ACM_STREAMCONVERTF_BLOCKALIGN) == 0;
    // A prepared header must be unprepared even when the conversion failed.
    acm->unprepare(handle_, &header, 0);
    if (!converted) break;

    const std::size_t filled = std::min<std::size_t>(header.cbDstLengthUsed, room.size());
    // The codec may leave an incomplete block: if it takes 2000 bytes of 2048, the other 48 are
    // offered again next time.
    offset_ += header.cbSrcLengthUsed;
    position_ += static_cast<std::int64_t>(filled);
    // Taking nothing in and giving nothing out ends the call too, or the loop would offer the same
    // bytes for ever.
    if (filled > 0 || header.cbSrcLengthUsed == 0) return room.first(filled);
  }
  return {};
}

}  // namespace varur
