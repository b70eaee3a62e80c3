// Soft sounds: waves in plain memory that can be converted, resampled and stretched, and players for samples that the
// program makes. A function for one of the two kinds gives -1 for the other. The makers return a handle, or -1.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "media/audio/sound_loading.h"

namespace varur {

// Silent. A float format has 32 bits whatever it says.
int MakeSoftSound(WaveFormat format, std::int64_t samples);
int MakeSoftSoundLike(int model, std::int64_t samples);
int LoadSoftSoundFile(const SoundLoadSettings& settings, std::u16string_view path, bool async = false);
int LoadSoftSoundImage(const SoundLoadSettings& settings, std::span<const std::byte> image, bool async = false);
int DeleteSoftSoundHandle(int handle);

// The decoding of those two loaders, with their log lines. Nothing for a null stream.
std::optional<Wave> DecodeSoftSound(std::unique_ptr<Stream> stream, SoundReaderMask skipped);

std::optional<WaveFormat> GetSoftSoundFormat(int handle);
std::int64_t GetSoftSoundSampleCount(int handle);
// Valid until the handle is deleted.
std::span<std::byte> GetSoftSoundData(int handle);

// See wave_data.h and pitch.h.
int CopySoftSoundData(int source, int destination);
int ConvertSoftSoundIntToFloat(int source, int destination);
int ConvertSoftSoundFloatToInt(int source, int destination);
int ResampleSoftSound(int source, int destination);
int TimeStretchSoftSound(int source, int destination);

// See soft_sound_player.h. DeleteHandleObject deletes a player.
int MakeSoftSoundPlayer(const WaveFormat& format);
int AddSoftSoundPlayerData(int handle, std::span<const std::byte> samples);
int StartSoftSoundPlayer(int handle);
int HasSoftSoundPlayerDataEnded(int handle);

}  // namespace varur
