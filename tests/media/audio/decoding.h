// Decodes file images for the tests of the readers.
#pragma once

#include <algorithm>

#include "media/audio/sound_converter.h"
#include "media/io/memory_stream.h"
#include "support/sound_files/sound_files.h"

namespace test {

// With the library's own readers alone. The file must outlive the converter.
inline std::optional<varur::SoundConverter> OpenSound(const FileBytes& file) {
  return varur::SoundConverter::Open(varur::OpenMemoryStream(file), varur::SoundReaderMask{~0b111u});
}

inline Samples AsSamples(std::span<const std::byte> bytes) {
  Samples samples(bytes.size() / 2);
  std::ranges::copy(bytes.first(samples.size() * 2), std::as_writable_bytes(std::span(samples)).begin());
  return samples;
}

inline Samples ReadSamples(varur::SoundConverter& converter, std::size_t count = 1'000'000) {
  Samples samples(count);
  samples.resize(converter.Run(std::as_writable_bytes(std::span(samples))) / 2);
  return samples;
}

}  // namespace test
