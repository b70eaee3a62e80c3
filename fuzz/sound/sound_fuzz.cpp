// Reads any bytes as a sound and as a loop text, seeks about in the sound and mixes what it gives with itself.
#include <array>
#include <cstdint>

#include "media/audio/loop_text.h"
#include "media/audio/mixer.h"
#include "media/audio/sound_converter.h"
#include "media/io/memory_stream.h"

using namespace varur;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = std::as_bytes(std::span(data, size));
  ParseLoopText(file);
  auto converter = SoundConverter::Open(OpenMemoryStream(file));
  if (!converter) return 0;

  const auto wave = std::make_shared<Wave>(converter->Format());
  const LoopArea loop = converter->StoredLoopArea().value_or(LoopArea{});
  // The seeks go forwards and back. Without a stored loop area, both its ends take their default
  // values.
  for (const std::int64_t frame : {std::int64_t{0}, loop.end, converter->TotalFrames() / 2, loop.start}) {
    converter->Seek(frame);
    if (!wave->data.Allocate(wave->format.BytesOf(1024))) return 0;
    const std::size_t bytes = converter->Run(wave->data);
    // A run must end on a whole block, or the samples that follow would be out of step.
    if (bytes % wave->format.BlockAlign() != 0) __builtin_trap();
    // Cut to what was converted. The pass from the loop start comes last, so its data is what the
    // mixer gets.
    if (!wave->data.Resize(bytes)) return 0;
  }

  Mixer mixer;
  std::array<std::byte, 1024> output;
  if (!mixer.Connect({}, 256)) return 0;
  const auto buffer = mixer.CreateSoundBuffer(wave);
  const auto later = mixer.CreateSoundBuffer(wave);
  // The input's length, rather than its content, picks this offset and both play flags.
  later->SetPosition(static_cast<int>(size % 64));
  buffer->Play(size % 2);
  later->Play(size % 3 == 0);
  mixer.MixSoundBuffers(output);
  mixer.MixSoundBuffers(output);
  return 0;
}
