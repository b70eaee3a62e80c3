/*
 * Wraps one sound handle of the library from loading to deletion, and turns percentages of volume
 * and tempo into the values the library takes. Loading works on a file already in memory.
 * ReadLoopTags reads the same kind of bytes on its own; FromFile does not fill in loopTags.
 */
#include "runtime/presentation/sound/loaded_sound.h"

#include "media/audio/sound.h"
#include "media/audio/sound_loading.h"
#include "media/base/bytes.h"
#include "media/base/numeric.h"
#include "runtime/data/basic_data.h"

namespace kest {
namespace {

constexpr std::size_t kLoopTagRange = 1000;
constexpr int kOverlappingPlays = 3;
constexpr int kOwnFrequency = -1;

// The last one that begins within the range counts; its digits may run past it.
std::uint32_t TagValue(std::string_view file, std::string_view tag) {
  // The position given to rfind is the last start allowed, so a tag may begin at offsets 0 to 999.
  const std::size_t at = file.rfind(tag, kLoopTagRange - 1);
  if (at == file.npos) return 0;
  std::uint32_t value = 0;
  for (const char digit : file.substr(at + tag.size())) {
    if (digit < '0' || digit > '9') break;
    // Unsigned arithmetic, so an overlong number wraps around instead of being undefined.
    value = value * 10 + (digit - '0');
  }
  return value;
}

}  // namespace

LoopTags ReadLoopTags(std::span<const std::byte> file) {
  const std::uint32_t start = TagValue(varur::AsText(file), "LOOPSTART=");
  const std::uint32_t length = TagValue(varur::AsText(file), "LOOPLENGTH=");
  // A start of 1000 and a length of 5000 give an end of 6000. Without a length the end stays 0,
  // whatever the start is.
  return {static_cast<int>(start), length != 0 ? static_cast<int>(start + length) : 0};
}

SoundPtr LoadedSound::FromFile(SoundKind kind, std::span<const std::byte> file) {
  const bool isEffect = kind == SoundKind::kEffect;
  // Both settings are made before every load, so those for an effect do not carry over to music
  // loaded next.
  varur::SetSoundLoadIgnoreLoopTags(isEffect);
  varur::SetSoundLoadDataMode(isEffect ? varur::SoundDataMode::kDecoded : varur::SoundDataMode::kImageStream);
  const int handle = varur::CreateSoundHandleFromFileImage(file, kOverlappingPlays);
  return handle < 0 ? nullptr : std::make_shared<LoadedSound>(handle);
}

LoadedSound::LoadedSound(int handle) : handle_(handle), baseFrequency_(varur::GetSoundHandleFrequency(handle)) {}

// Each object is the sole owner of its handle; a duplicate gets another one.
LoadedSound::~LoadedSound() { varur::DeleteSoundHandle(handle_); }

SoundPtr LoadedSound::Duplicate() const {
  const int handle = varur::DuplicateSoundHandle(handle_, 1);
  if (handle < 0) return nullptr;
  auto copy = std::make_shared<LoadedSound>(handle);
  // Replaces the rate the constructor read from the new handle, so a tempo percentage means the
  // same on both instances.
  copy->baseFrequency_ = baseFrequency_;
  return copy;
}

bool LoadedSound::IsPlaying() const { return varur::IsSoundHandlePlaying(handle_) >= 1; }

int LoadedSound::PositionMs() const { return static_cast<int>(varur::GetSoundHandlePlayTime(handle_)); }

int LoadedSound::LengthMs() const { return static_cast<int>(varur::GetSoundHandleTotalTime(handle_)); }

void LoadedSound::PlayOnce() { varur::PlaySoundHandle(handle_, varur::PlayType::kOnce); }

void LoadedSound::PlayLooping(std::optional<int> positionMs) {
  if (positionMs) varur::SetSoundHandlePlayPositionTime(*positionMs, handle_);
  // The last argument asks for a start from the top; it is false after a position was set, which
  // would otherwise be lost.
  varur::PlaySoundHandle(handle_, varur::PlayType::kLoop, !positionMs);
}

void LoadedSound::Stop() { varur::StopSoundHandle(handle_); }

void LoadedSound::SetVolume(int percent, const BasicData& basic) {
  // 33 percent is passed on as 33 for older data and as 82, cut from 82.5, for newer.
  const double scale = basic.dataVersion < kFirstDataVersionWithFullVolume ? 1.0 : 2.5;
  varur::SetSoundHandleVolume(varur::TruncateToInt(percent * scale), handle_);
}

void LoadedSound::SetTempo(std::optional<int> percent) {
  // Taken from the rate read at construction, not the current one, so repeated calls do not add
  // up: 50 percent of 44100 is 22050 each time.
  varur::SetSoundHandleFrequency(percent ? PercentOf(baseFrequency_, *percent) : kOwnFrequency, handle_);
}

}  // namespace kest
