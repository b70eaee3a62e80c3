// Opens the sources that stream sounds play from. Failures are logged.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "media/audio/sound_loading.h"
#include "media/audio/stream_sound.h"

namespace varur {

std::optional<StreamSoundSource> OpenFileSource(const SoundLoadSettings& settings, std::u16string_view path);
// Copies the image, whatever the data mode.
std::optional<StreamSoundSource> OpenImageSource(const SoundLoadSettings& settings, std::span<const std::byte> image);
std::optional<StreamSoundSource> OpenWaveSource(const Wave& wave);

}  // namespace varur
