// Each of the system's readers, forced in turn on files that ffmpeg writes.
#include <gmock/gmock.h>

#include "../decoding.h"
#include "media/audio/sound.h"
#include "media/audio/sound_loading.h"
#include "media/audio/win/media_foundation.h"
#include "media/audio/win/sound_byte_stream.h"
#include "media/audio/win/system_readers.h"
#include "media/base/bytes.h"
#include "media/base/library_state.h"
#include "media/base/win/com_object.h"
#include "media/base/win/dynamic_library.h"
#include "support/harness/files.h"
#include "support/log_capture/log_capture.h"
#include "support/movie_files/movie_files.h"
#include "support/running_library/running_library.h"

namespace test {
namespace {

using namespace varur;
using enum SoundReaderKind;

// Matches the rate in kSteps, so a frame number in the decoded sound is also a position in the
// generated tone.
constexpr int kRate = 44100;
// 400 Hz for the first second, 800 Hz for the next and 1200 Hz for the last.
const std::string kSteps = "-f lavfi -i 'aevalsrc=0.3*sin(800*PI*t*(1+floor(t))):s=44100:d=3' ";

// Follows kSteps as a second input to make a movie with sound, or stands alone to make one
// without.
const std::string kPictures = "-f lavfi -i testsrc2=s=64x48:r=25:d=3 -c:v libx264 ";

// OnlySoundReader gives a value for skippedReaders that leaves just this kind, so no other reader
// can step in and hide a refusal. The result is empty if that reader does not open the file.
std::optional<SoundConverter> OpenWith(SoundReaderKind kind, const FileBytes& file) {
  return SoundConverter::Open(OpenMemoryStream(file), OnlySoundReader(kind));
}

// The folder is declared first and so destroyed last, when the library no longer runs.
class SystemReaders : public testing::Test {
  const ScratchFolder folder_;
  const RunningLibrary library_;
};

TEST_F(SystemReaders, DecodeAndSeekToTheTonesInTheFile) {
  // Each row forces one reader on one file: the name's extension tells ffmpeg which container to
  // write, and the last column picks the codec.
  const std::tuple<SoundReaderKind, const char*, std::string> cases[] = {
      {kAcm, "ms.wav", "-c:a adpcm_ms"},
      {kAcm, "ima.wav", "-c:a adpcm_ima_wav -block_size 4096"},
      {kAcmMp3, "acm.mp3", "-metadata title=Steps -write_id3v1 1"},
      {kDirectShowMp3, "small.mp3", "-b:a 32k"},              // Outgrows the first guess at its size.
      {kDirectShowMp3, "movie.mp4", kPictures + "-c:a aac"},  // Its pictures go nowhere.
      {kMediaFoundation, "sound.m4a", "-c:a aac"},
      {kMediaFoundation, "sound.flac", "-sample_fmt s16"},
  };
  for (const auto& [kind, name, codec] : cases) {
    SCOPED_TRACE(name);
    const FileBytes file = Ffmpeg(kSteps + codec, name);
    auto converter = OpenWith(kind, file);
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->Format(), (WaveFormat{1, kRate, 16}));
    // Lossy encoders pad the sound at its ends, so the length may be off by 9000 frames, about a
    // fifth of a second.
    EXPECT_NEAR(converter->TotalFrames(), 3 * kRate, 9000);
    const Samples whole = ReadSamples(*converter);
    EXPECT_NEAR(whole.size(), 3 * kRate, 9000);
    EXPECT_NEAR(MeasureAmplitude(whole), 0.3 * 32768, 700);

    for (const int second : {1, 2, 0}) {
      // Half a second is read from a quarter into the tone, which keeps clear of the steps in
      // pitch even if the decoder shifts the sound a little. For second 1 that is frame 55125 and
      // 800 Hz. The order takes in jumps forward and one back to the first tone.
      converter->Seek(second * kRate + kRate / 4);
      EXPECT_NEAR(MeasurePitch(ReadSamples(*converter, kRate / 2), kRate), 400 * (1 + second), 5);
    }
    // A position far past the end is no error, but leaves nothing to read.
    converter->Seek(10 * kRate);
    EXPECT_THAT(ReadSamples(*converter), testing::IsEmpty());
  }
}

// One pass from start to end is the reference, and what follows each jump must equal its tail
// sample for sample. The test above would not notice a jump that lands a few samples off.
TEST_F(SystemReaders, JumpsLandOnTheVerySample) {
  const std::tuple<SoundReaderKind, const char*, const char*> cases[] = {
      {kAcm, "ms.wav", "-c:a adpcm_ms"}, {kAcmMp3, "acm.mp3", ""}, {kMediaFoundation, "plain.wav", ""}};
  for (const auto& [kind, name, codec] : cases) {
    SCOPED_TRACE(name);
    const FileBytes file = Ffmpeg(kSteps + codec, name);
    auto converter = OpenWith(kind, file).value();
    converter.SetRestartFrame(50001);
    const Samples whole = ReadSamples(converter);
    // Keeps the iterators below in range, as the largest jump goes to 100003.
    ASSERT_GT(whole.size(), 130000u);
    // The restart frame comes twice, the second time after the sound was read to its end, then a
    // jump back almost to the start and one far ahead.
    for (const int frame : {50001, 50001, 7, 100003}) {
      converter.Seek(frame);
      // Comparing outside the macro keeps a failure from printing over a hundred thousand samples;
      // only the frame is shown.
      EXPECT_TRUE(ReadSamples(converter) == Samples(whole.begin() + frame, whole.end())) << frame;
    }
  }
}

TEST_F(SystemReaders, ServeBackgroundLoads) {
  Ffmpeg(kSteps, "sound.mp3");
  for (const SoundReaderKind kind : {kAcmMp3, kDirectShowMp3, kMediaFoundation}) {
    const int sound = LoadSoundFile({.skippedReaders = OnlySoundReader(kind)}, u"sound.mp3", 1, kNoHandle, true);
    // The wait ends on success and failure alike. The total time below tells them apart, since a
    // failed load would not report about 3000 ms.
    ASSERT_TRUE(PumpUntil([&] { return IsHandleAsyncLoading(sound) != 1; }));
    EXPECT_NEAR(GetSoundHandleTotalTime(sound), 3000, 150) << std::to_underlying(kind);
  }
}

TEST_F(SystemReaders, RefuseJunkAndGiveUpWhenTheProgramEnds) {
  const LogCapture log;
  const FileBytes junk(5000, std::byte{'j'});
  // With no reader skipped, the junk goes through all of them, and the message shows that the
  // DirectShow graph was tried too.
  EXPECT_FALSE(SoundConverter::Open(OpenMemoryStream(junk)));
  EXPECT_THAT(log.Text(), testing::HasSubstr("グラフの構築に失敗しました"));

  const FileBytes file = Ffmpeg(kSteps, "sound.mp3");
  // The request comes after the file is written, so it meets the conversion, which this reader
  // does while it opens.
  SetQuitRequest();
  EXPECT_FALSE(OpenWith(kDirectShowMp3, file));
  EXPECT_THAT(log.Text(), testing::HasSubstr("MP3変換の途中でソフトが終了しました"));
}

// The system renders the file, but none of it is sound.
TEST_F(SystemReaders, SayWhenAMovieThatTheSystemPlaysHasNoSound) {
  const LogCapture log;
  EXPECT_FALSE(OpenWith(kDirectShowMp3, Ffmpeg(kPictures, "silent.mp4")));
  EXPECT_THAT(log.Text(), testing::HasSubstr("音声が含まれていないか、オーディオフォーマットの取得に失敗しました。"));
  // The graph itself was built, so the refusal must come from the missing sound and not from the
  // step before.
  EXPECT_THAT(log.Text(), testing::Not(testing::HasSubstr("グラフの構築に失敗しました")));
}

// Mono 16-bit samples at 8000 Hz, each piece of one value.
struct ScriptedPiece {
  int frames;
  std::int16_t value;
  // Handed out together with the samples, so a piece can carry sound and announce a format or the
  // end in the same call.
  DWORD flags = 0;
};
// One frame lasts exactly 1250 units of 100 ns, so times convert without rounding: frame 100 is at
// 125000.
constexpr int kScriptRate = 8000;
constexpr DWORD kNewFormat = MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED;
constexpr DWORD kLast = MF_SOURCE_READERF_ENDOFSTREAM;

// Plays its pieces, then the end of the stream. It can seek only to the start.
class ScriptedSoundReader final : public ComObject<IMFSourceReader> {
 public:
  // The function table is only referred to and must outlive the reader, while the script is the
  // reader's own.
  ScriptedSoundReader(const MediaFoundation& api, std::vector<ScriptedPiece> script)
      : api_(api), script_(std::move(script)) {}

  STDMETHODIMP GetStreamSelection(DWORD, BOOL* selected) override { return *selected = TRUE, S_OK; }
  STDMETHODIMP SetStreamSelection(DWORD, BOOL) override { return S_OK; }
  STDMETHODIMP GetNativeMediaType(DWORD, DWORD, IMFMediaType**) override { return E_NOTIMPL; }
  // The format is the same at every call, so a piece flagged with kNewFormat announces nothing
  // that differs.
  STDMETHODIMP GetCurrentMediaType(DWORD, IMFMediaType** type) override {
    const ComPtr<IMFMediaType> pcm = MakeMediaType(api_, MFMediaType_Audio, MFAudioFormat_PCM);
    if (!pcm) return E_FAIL;
    pcm->SetUINT32(MF_MT_AUDIO_NUM_CHANNELS, 1);
    pcm->SetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, kScriptRate);
    pcm->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, 16);
    pcm->SetUINT32(MF_MT_AUDIO_BLOCK_ALIGNMENT, 2);
    pcm->SetUINT32(MF_MT_AUDIO_AVG_BYTES_PER_SECOND, 2 * kScriptRate);
    return HandOut(pcm.Get(), type);
  }
  STDMETHODIMP SetCurrentMediaType(DWORD, DWORD*, IMFMediaType*) override { return S_OK; }
  STDMETHODIMP SetCurrentPosition(REFGUID, REFPROPVARIANT position) override {
    // Any other target fails, which is how a test brings about a failed seek. A return to the
    // start resets the piece and the time together, as each is worked out from the same pieces.
    if (position.hVal.QuadPart != 0) return E_FAIL;
    next_ = 0;
    at_ = 0;
    return S_OK;
  }
  STDMETHODIMP Flush(DWORD) override { return S_OK; }
  STDMETHODIMP GetServiceForStream(DWORD, REFGUID, REFIID, void**) override { return E_NOTIMPL; }
  // Answers every attribute with the duration in units of 100 ns: pieces of 100 and 50 frames give
  // 187500.
  STDMETHODIMP GetPresentationAttribute(DWORD, REFGUID, PROPVARIANT* value) override {
    int frames = 0;
    for (const ScriptedPiece& piece : script_) frames += piece.frames;
    value->vt = VT_UI8;
    value->uhVal.QuadPart = frames * 10'000'000ull / kScriptRate;
    return S_OK;
  }

  // The answer is first set to "end, no sample", which stands if the script has run out, however
  // often it is asked. Otherwise the next piece overrides it, stamped with the time at which it
  // starts.
  STDMETHODIMP ReadSample(DWORD, DWORD, DWORD* stream, DWORD* flags, LONGLONG* time, IMFSample** sample) override {
    if (stream) *stream = 0;
    *sample = nullptr;
    *flags = kLast;
    if (next_ == script_.size()) return S_OK;
    const ScriptedPiece& piece = script_[next_++];
    *flags = piece.flags;
    *time = at_ * 10'000'000ll / kScriptRate;
    // Moves on only after the time was taken, so that a piece is stamped with its start and not
    // its end.
    at_ += piece.frames;
    return MakeSample(piece, sample);
  }

 private:
  static HRESULT MakeSample(const ScriptedPiece& piece, IMFSample** sample) {
    // The library object is static, so the functions bound from it stay valid for later samples.
    static const DynamicLibrary platform{u"Mfplat.dll"};
    static decltype(&MFCreateSample) createSample = nullptr;
    static decltype(&MFCreateMemoryBuffer) createBuffer = nullptr;
    if (!platform.Bind(createSample, "MFCreateSample") || !platform.Bind(createBuffer, "MFCreateMemoryBuffer"))
      return E_FAIL;
    const DWORD bytes = 2 * piece.frames;
    ComPtr<IMFMediaBuffer> buffer;
    BYTE* data = nullptr;
    if (FAILED(createBuffer(bytes, &buffer)) || FAILED(buffer->Lock(&data, nullptr, nullptr))) return E_FAIL;
    std::fill_n(reinterpret_cast<std::int16_t*>(data), piece.frames, piece.value);
    buffer->Unlock();
    // A new media buffer counts as empty whatever was written to it, so without this the sample
    // would seem to hold no sound.
    buffer->SetCurrentLength(bytes);
    if (FAILED(createSample(sample)) || FAILED((*sample)->AddBuffer(buffer.Get()))) return E_FAIL;
    return S_OK;
  }

  const MediaFoundation& api_;
  const std::vector<ScriptedPiece> script_;
  std::size_t next_ = 0;
  // Frames in the pieces already handed out, from which the next piece gets its time.
  int at_ = 0;
};

// The factory is a plain function pointer with no room for a context, so DecodeScript leaves the
// script and the real function table here before it opens a reader.
const std::vector<ScriptedPiece>* script = nullptr;
const MediaFoundation* systemApi = nullptr;

// Ignores the byte stream that it is given. Detach passes the only reference on to the caller.
HRESULT STDAPICALLTYPE CreateScriptedReader(IMFByteStream*, IMFAttributes*, IMFSourceReader** reader) {
  *reader = MakeComObject<ScriptedSoundReader>(*systemApi, *script).Detach();
  return S_OK;
}

// Runs the library's reader over a script and returns all that it decodes, or nothing if it
// refuses to open. Media Foundation must be available, as the table is used unchecked; the tests
// assert that first.
std::optional<Samples> DecodeScript(const std::vector<ScriptedPiece>& pieces, int seekTo = 0) {
  script = &pieces;
  systemApi = UseMediaFoundation();
  // Only the factory is replaced, in a copy, so media types, samples and buffers still come from
  // the system.
  MediaFoundation scripted = *systemApi;
  scripted.createReaderFromByteStream = CreateScriptedReader;
  MemoryStream stream(AsBytes("unread"));
  const std::unique_ptr<SoundReader> reader = OpenMediaFoundationReader(stream, scripted);
  if (!reader) return std::nullopt;
  if (seekTo != 0) reader->Seek(seekTo);
  Samples samples;
  // An empty piece marks the end, so the loop also stops at once after a seek that failed.
  for (std::span<const std::byte> piece; !(piece = reader->Decode()).empty();) {
    const Samples more = AsSamples(piece);
    samples.insert(samples.end(), more.begin(), more.end());
  }
  return samples;
}

// Spells out the expected sound as counts and values: {{100, 1}, {50, 2}} is a hundred ones and
// then fifty twos.
Samples Runs(std::initializer_list<std::pair<int, std::int16_t>> runs) {
  Samples samples;
  for (const auto& [count, value] : runs) samples.insert(samples.end(), count, value);
  return samples;
}

// A sample that only says again which format it has is played; so is the one that comes with the end.
TEST_F(SystemReaders, AMediaFoundationReaderPlaysEverySampleOfItsFormat) {
  ASSERT_TRUE(UseMediaFoundation());
  EXPECT_EQ(DecodeScript({{100, 1, kNewFormat}, {50, 2}, {30, 3, kNewFormat}}), Runs({{100, 1}, {50, 2}, {30, 3}}));
  EXPECT_EQ(DecodeScript({{100, 1}, {50, 2, kLast}}), Runs({{100, 1}, {50, 2}}));
}

// A stream that gives nothing is no sound; a seek that fails ends it rather than playing on from elsewhere.
TEST_F(SystemReaders, AMediaFoundationReaderRefusesAnEmptyStreamAndEndsAtAFailedSeek) {
  ASSERT_TRUE(UseMediaFoundation());
  EXPECT_EQ(DecodeScript({}), std::nullopt);
  // Frame 120 lies within the second piece, and the scripted reader refuses to go there. The
  // result is an empty sound rather than nullopt, because the reader did open.
  EXPECT_EQ(DecodeScript({{100, 1}, {50, 2}}, 120), Samples());
}

// A reader seeks in the background, and Wine's media source, shut down in the middle of that, frees memory twice.
TEST_F(SystemReaders, LetAMediaFoundationReaderGoJustAfterASeek) {
  Ffmpeg("-f lavfi -i testsrc2=s=64x48:r=25:d=2 -c:v libx264 -g 8 -bf 0", "movie.mp4");
  const MediaFoundation* const api = UseMediaFoundation();
  ASSERT_TRUE(api);
  // The trouble depends on how threads happen to meet, so one round would prove little. Each round
  // destroys the track right after its seek to one second.
  for (int time = 0; time < 20; ++time) {
    ComPtr<IMFSourceReader> reader;
    ASSERT_EQ(api->createReaderFromUrl(L"movie.mp4", nullptr, &reader), S_OK);
    SourceTrack track(std::move(reader), MF_SOURCE_READER_FIRST_VIDEO_STREAM);
    EXPECT_TRUE(track.Seek(10'000'000));
  }
}

// Keeps the result for the test to finish the read with. The result is stored before the flag is
// set, so whoever sees the flag may use it.
struct Callback final : ComObject<IMFAsyncCallback> {
  STDMETHODIMP GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(IMFAsyncResult* done) override {
    result = done;
    invoked = true;
    return S_OK;
  }

  ComPtr<IMFAsyncResult> result;
  std::atomic<bool> invoked = false;
};

TEST_F(SystemReaders, TheByteStreamSeeksDuringAReadAndStopsWhenClosed) {
  MemoryStream stream(AsBytes("0123456789"));
  const auto bytes = SoundByteStream::Create(*UseMediaFoundation(), stream);
  const auto callback = MakeComObject<Callback>();
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(bytes.As(&unknown), S_OK);
  // The interface knows two origins, 0 and 1, so 2 must be refused.
  EXPECT_EQ(bytes->Seek(static_cast<MFBYTESTREAM_SEEK_ORIGIN>(2), 0, 0, nullptr), E_INVALIDARG);

  BYTE text[7] = {};
  ULONG count = 0;
  ASSERT_EQ(bytes->BeginRead(text, 3, callback.Get(), nullptr), S_OK);
  EXPECT_EQ(bytes->BeginRead(text, 3, callback.Get(), nullptr), E_FAIL);
  // The read under way still delivers "012" from where it began, and the new position serves the
  // next read.
  EXPECT_EQ(bytes->SetCurrentPosition(8), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return callback->invoked.load(); }));
  // A call without a result fails but does not use up the pending read, which the next line
  // completes.
  EXPECT_EQ(bytes->EndRead(nullptr, &count), E_FAIL);
  // Taking the pointer out of the callback lets go of the result as soon as the call is over.
  EXPECT_EQ(bytes->EndRead(std::exchange(callback->result, nullptr).Get(), &count), S_OK);
  // Three bytes are asked for after the first three, but only "89" is left from position 8. The
  // zeroed array then ends the text for the comparison.
  EXPECT_EQ(bytes->Read(text + count, 3, &count), S_OK);
  EXPECT_STREQ(reinterpret_cast<char*>(text), "01289");

  bytes->Close();
  EXPECT_EQ(bytes->Read(text, 1, &count), E_FAIL);
}

}  // namespace
}  // namespace test
