/*
 * Decodes a whole MP3 file to PCM by running it through a DirectShow graph. BuildGraph joins a
 * memory source to the grabber and silences any other stream, ConnectedFormat checks what the
 * decoder will deliver, and RunToEnd lets the graph run while the grabber collects bytes on the
 * graph's thread. Only after the graph has stopped is the PCM taken and wrapped in a
 * DecodedReader. Each step gives its result or a line for the log, and the first failure ends the
 * work.
 */
#include "media/audio/win/direct_show/memory_source.h"
#include "media/audio/win/direct_show/renderer.h"
// The rest may follow DirectShow's own header, but not precede it.
#include <algorithm>
#include <expected>
#include <string_view>
#include <vector>

#include "media/audio/win/pcm_format.h"
#include "media/audio/win/system_readers.h"
#include "media/base/async_load.h"
#include "media/base/library_state.h"
#include "media/base/log.h"
#include "media/base/scope_exit.h"
#include "media/io/files.h"

namespace varur {
namespace {

using direct_show::MediaType;

// Failure is a line for the log.
template <typename T>
using Outcome = std::expected<T, std::u16string_view>;
using Failure = std::unexpected<std::u16string_view>;

// The sound is complete before this reader exists, so Decode hands out all that is left in one
// span, which points into wave_ and lives as long as the reader.
class DecodedReader final : public SoundReader {
 public:
  explicit DecodedReader(Wave wave) : wave_(std::move(wave)) {}

  WaveFormat Format() const override { return wave_.format; }
  std::int64_t TotalFrames() const override { return wave_.Frames(); }
  void Seek(std::int64_t frame) override { frame_ = std::min(frame, TotalFrames()); }

  std::span<const std::byte> Decode() override {
    // With 1000 frames and a seek to 400, the span starts at frame 400 and covers 600. The
    // position is then 1000, so the next call gives an empty span.
    const std::int64_t from = std::exchange(frame_, TotalFrames());
    return wave_.data.Span().subspan(wave_.format.BytesOf(from), wave_.format.BytesOf(frame_ - from));
  }

 private:
  const Wave wave_;
  std::int64_t frame_ = 0;
};

// Ends the graph and keeps what reaches it.
class SampleGrabberFilter final : public direct_show::Renderer {
 public:
  bool Reserve(std::size_t bytes) { return pcm_.Resize(bytes); }

  bool RanOutOfMemory() const { return outOfMemory_; }
  // Once the graph has stopped.
  std::optional<Buffer> TakePcm() {
    // The buffer is usually larger than its contents, so it is cut to the bytes in use before it
    // is given away.
    return !outOfMemory_ && pcm_.Resize(used_) ? std::optional(std::move(pcm_)) : std::nullopt;
  }

 private:
  HRESULT CheckMediaType(const MediaType& type) const override {
    // Taking nothing but PCM makes the graph put a decoder in front of this filter.
    return type.MajorType() == MEDIATYPE_Audio && type.Subtype() == MEDIASUBTYPE_PCM ? S_OK : E_FAIL;
  }

  HRESULT DoRenderSample(std::span<const std::byte> sample) override {
    constexpr std::size_t kLeastGrowth = 1 << 20;
    // The buffer's size is the room there is, and used_ never exceeds it, so the subtraction
    // cannot wrap.
    if (sample.size() > pcm_.size() - used_) {
      // Growing by a quarter keeps the number of reallocations low for long sounds. A full buffer
      // of 8 MiB grows to 10 MiB for a small sample, and one of 2 MiB grows by the least step to 3
      // MiB.
      const std::size_t grown = pcm_.size() + std::max({sample.size(), kLeastGrowth, pcm_.size() / 4});
      // A sum that wrapped round comes out smaller than the old size and counts as lack of memory.
      if (grown < pcm_.size() || !pcm_.Resize(grown)) outOfMemory_ = true;
    }
    // The flag is never cleared, so after one failure later samples are refused too, and no sound
    // with a gap in it can result.
    if (outOfMemory_) return E_OUTOFMEMORY;
    std::ranges::copy(sample, pcm_.data() + used_);
    used_ += sample.size();
    return S_OK;
  }

  Buffer pcm_;
  std::size_t used_ = 0;
  // Set on the thread that delivers samples and polled by RunToEnd on another.
  std::atomic<bool> outOfMemory_ = false;
};

// A system filter that takes any stream and shows or plays nothing.
Outcome<ComPtr<IBaseFilter>> CreateNullRenderer() {
  constexpr CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
  ComPtr<IBaseFilter> renderer;
  if (FAILED(CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&renderer))))
    return Failure(u"MP3変換用 NullRender の作成に失敗しました");
  return renderer;
}

// With a reference, or null.
ComPtr<IPin> FindPinByDirection(IBaseFilter& filter, PIN_DIRECTION direction) {
  ComPtr<IEnumPins> pins;
  if (FAILED(filter.EnumPins(&pins))) return nullptr;
  for (ComPtr<IPin> pin; pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK;) {
    PIN_DIRECTION found = PINDIR_INPUT;
    if (SUCCEEDED(pin->QueryDirection(&found)) && found == direction) return pin;
  }
  return nullptr;
}

// The output pins that end in renderers of the graph's choosing, which take other streams of the file than its sound:
// a movie's pictures, for one.
std::vector<ComPtr<IPin>> TakeForeignRenderers(IGraphBuilder& graph, IBaseFilter& grabber) {
  // The filters are gathered first and removed afterwards, since changing the graph puts its
  // enumerator out of step.
  std::vector<ComPtr<IBaseFilter>> renderers;
  ComPtr<IEnumFilters> filters;
  if (SUCCEEDED(graph.EnumFilters(&filters))) {
    for (ComPtr<IBaseFilter> filter; filters->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK;) {
      // An input and no output marks a renderer. The grabber fits that as well, so it is left out
      // by its address.
      if (filter.Get() != &grabber && FindPinByDirection(*filter.Get(), PINDIR_INPUT) &&
          !FindPinByDirection(*filter.Get(), PINDIR_OUTPUT))
        renderers.push_back(filter);
    }
  }
  std::vector<ComPtr<IPin>> outputs;
  for (const ComPtr<IBaseFilter>& renderer : renderers) {
    const ComPtr<IPin> input = FindPinByDirection(*renderer.Get(), PINDIR_INPUT);
    ComPtr<IPin> output;
    // The output pin has to be fetched before the disconnection, after which the input no longer
    // knows it. A renderer without a connection stays where it is.
    if (FAILED(input->ConnectedTo(&output))) continue;
    // Disconnect breaks only the side it is given, so both pins need a call.
    graph.Disconnect(output.Get());
    graph.Disconnect(input.Get());
    graph.RemoveFilter(renderer.Get());  // So that it waits for no end and opens no window.
    outputs.push_back(std::move(output));
  }
  return outputs;
}

// Each stream that the graph ended in a renderer of its own now ends in a null renderer, so that nothing is shown or
// heard while the sound decodes.
bool ExchangeRenderers(IGraphBuilder& graph, IBaseFilter& grabber, IBaseFilter& firstNullRenderer) {
  const std::vector<ComPtr<IPin>> outputs = TakeForeignRenderers(graph, grabber);
  // With the sound as the only stream there is nothing for the spare null renderer to take, so it
  // leaves the graph again.
  if (outputs.empty()) return SUCCEEDED(graph.RemoveFilter(&firstNullRenderer));
  for (std::size_t index = 0; index < outputs.size(); ++index) {
    ComPtr<IBaseFilter> renderer(&firstNullRenderer);
    // The first output uses the null renderer that BuildGraph has already added, and each further
    // one gets its own: two outputs need one more.
    if (index > 0) {
      auto another = CreateNullRenderer();
      if (!another || FAILED(graph.AddFilter(another->Get(), L"File Renderer"))) return false;
      renderer = *another;
    }
    const ComPtr<IPin> input = FindPinByDirection(*renderer.Get(), PINDIR_INPUT);
    if (!input || FAILED(graph.Connect(outputs[index].Get(), input.Get()))) return false;
  }
  return true;
}

// The system puts whatever parser and decoder it has between the source and the grabber.
Outcome<ComPtr<IGraphBuilder>> BuildGraph(Buffer file, SampleGrabberFilter& grabber) {
  const auto nullRenderer = CreateNullRenderer();
  if (!nullRenderer) return Failure(nullRenderer.error());
  ComPtr<IGraphBuilder> graph;
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph))))
    return Failure(u"MP3変換用 IGraphBuilder の作成に失敗しました");
  // The grabber has to be in the graph before Render, which tries the filters it finds there
  // before it adds the system's own renderer.
  if (FAILED(graph->AddFilter(&grabber, L"SampleGrabber")))
    return Failure(u"サンプルグラバフィルタのグラフへの追加に失敗しました");
  const auto source = direct_show::CreateMemorySourceFilter(std::move(file), MEDIASUBTYPE_MPEG1Audio);
  if (FAILED(graph->AddFilter(source.Get(), L"MemFile")))
    return Failure(u"メモリファイルフィルタのグラフへの追加に失敗しました");
  if (FAILED(graph->Render(&source->Pin()))) return Failure(u"グラフの構築に失敗しました");
  // Added only after Render, because it accepts any stream and could have caught the sound in
  // place of the grabber.
  if (FAILED(graph->AddFilter(nullRenderer->Get(), L"File Renderer")))
    return Failure(u"ヌルレンダラーフィルタのグラフへの追加に失敗しました");
  if (!ExchangeRenderers(*graph.Get(), grabber, *nullRenderer->Get()))
    return Failure(u"既存レンダラーをNullレンダラーと交換する処理が失敗しました");
  return graph;
}

Outcome<WaveFormat> ConnectedFormat(SampleGrabberFilter& grabber) {
  const std::optional<MediaType> type = grabber.ConnectedType();
  if (!type) return Failure(u"音声が含まれていないか、オーディオフォーマットの取得に失敗しました。");
  // The type must both name this format and carry a block long enough for it. Bytes beyond the
  // record are ignored.
  const auto record = type->FormatType() == FORMAT_WaveFormatEx ? type->Format<WAVEFORMATEX>() : std::nullopt;
  if (!record) return Failure(u"サポート外のストリームフォーマットです。");
  const auto format = record->wFormatTag == WAVE_FORMAT_PCM ? PlayableFormatOf(*record) : std::nullopt;
  if (!format) return Failure(u"サポート外のオーディオフォーマットです。");
  return *format;
}

Outcome<void> RunToEnd(const ComPtr<IGraphBuilder>& graph, const SampleGrabberFilter& grabber) {
  constexpr LONG kWaitMilliseconds = 100;
  constexpr std::u16string_view kAborted = u"MP3変換の途中でエラーが発生しました";

  ComPtr<IMediaFilter> filter;
  ComPtr<IMediaControl> control;
  ComPtr<IMediaEvent> events;
  if (FAILED(graph.As(&filter))) return Failure(u"IMediaFilter の取得に失敗しました");
  if (FAILED(graph.As(&control))) return Failure(u"IMediaControl の取得に失敗しました");
  if (FAILED(graph->QueryInterface(IID_IMediaEvent, &events))) return Failure(u"IMediaEvent の取得に失敗しました");

  filter->SetSyncSource(nullptr);  // Without a clock it runs as fast as it can.
  // Set up before Run, so that a graph that has only partly started is stopped as well. Every way
  // out leaves it stopped, which TakePcm depends on.
  const ScopeExit stop([&] { control->Stop(); });
  if (FAILED(control->Run())) return Failure(kAborted);
  // The wait is cut into slices of 100 ms so that a request to quit or a lack of memory is noticed
  // in between. Lack of memory leaves the loop without a failure here; TakePcm then returns
  // nothing and the caller reports it.
  for (LONG code = 0; code != EC_COMPLETE && !grabber.RanOutOfMemory();) {
    // The main thread has to keep its messages moving while it waits. Other threads only look for
    // the request to quit.
    if (IsOnMainThread() ? PumpWhileWaiting() != 0 : GetQuitRequest())
      return Failure(u"MP3変換の途中でソフトが終了しました");
    events->WaitForCompletion(kWaitMilliseconds, &code);
    if (code == EC_ERRORABORT || code == EC_USERABORT) return Failure(kAborted);
  }
  return {};
}

Outcome<Wave> DecodeWithGraph(Buffer file) {
  constexpr std::size_t kUsualGrowth = 10;
  constexpr std::size_t kLargestGuess = 256 << 20;
  // The file's size is capped before it is multiplied, so the product cannot overflow. A file of
  // 3,000,000 bytes reserves 30,000,000, and from 26,843,545 bytes on the guess stays at
  // 268,435,450.
  const std::size_t guess = std::min(file.size(), kLargestGuess / kUsualGrowth) * kUsualGrowth;

  const auto grabber = MakeComObject<SampleGrabberFilter>();
  const auto graph = BuildGraph(std::move(file), *grabber.Get());
  if (!graph) return Failure(graph.error());
  // The pins are connected by now, so an unsupported format is found before any decoding is done.
  const auto format = ConnectedFormat(*grabber.Get());
  if (!format) return Failure(format.error());
  if (!grabber->Reserve(guess)) return Failure(u"PCMデータを格納するメモリ領域の確保に失敗しました");
  if (const auto run = RunToEnd(*graph, *grabber.Get()); !run) return Failure(run.error());
  std::optional<Buffer> pcm = grabber->TakePcm();
  if (!pcm) return Failure(u"PCMデータを格納するメモリ領域の再確保に失敗しました");
  return Wave{*format, std::move(*pcm)};
}

}  // namespace

std::unique_ptr<SoundReader> DecodeMp3ThroughDirectShow(Stream& stream) {
  std::optional<Buffer> file = ReadToEnd(stream);
  if (!file) return nullptr;

  // A loading thread has no apartment yet.
  const bool entered = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  // The graph and its filters are released inside this call, as they must be before
  // CoUninitialize. The Wave that comes back holds no COM object.
  Outcome<Wave> wave = DecodeWithGraph(std::move(*file));
  if (entered) CoUninitialize();

  if (wave) return std::unique_ptr<DecodedReader>(new DecodedReader(std::move(*wave)));
  AddLogFormatU16(u"%s", wave.error());
  return nullptr;
}

}  // namespace varur
