// The loaded sounds, by row of the system database and by file name.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "runtime/presentation/sound/loaded_sound.h"

namespace kest {

// A row's items. A volume or tempo of 0 stands for 100 percent.
struct SoundRow {
  std::string file;
  int volume = 0;
  int tempo = 0;
  int loopPoint = 0;  // In milliseconds; the key shift of MIDI music. Effects have none.
};

// Whether the player's setting lets this kind be heard.
bool IsSoundKindEnabled(SoundKind kind);

// Each kind has its own rows, followed by ten spare ones that the sounds named by file take in turn.
class SoundTables {
 public:
  enum class Midi { kNo, kFound, kMissing };

  explicit SoundTables(const SoundContext& context);

  // Forgets everything, and counts the database's rows anew.
  void Reset();

  int OwnRowCount(SoundKind kind) const { return Of(kind).ownRows; }
  SoundRow ReadRow(SoundKind kind, int row) const;

  // The spare row whose turn it is, made if the database lacks it.
  int NextSpareRow(SoundKind kind);
  // Gives a spare row its sound, which may be null, and passes the turn to the row after it.
  void FillSpareRow(SoundKind kind, int row, const SoundRow& items, SoundPtr sound);

  // False when the load failed, which is reported, and for a MIDI tune. A row that is not the kind's own is left as it
  // is.
  bool LoadFromSystemDb(SoundKind kind, int row);
  // Null for MIDI music, which goes on the play list as `row`, and for a failure, which is reported once per name.
  SoundPtr LoadByFileName(SoundKind kind, int row, std::string_view name);

  // Hands the MIDI files of the music rows to the player, once.
  void InitMidiTable();
  Midi MidiOf(int musicRow) const;
  static int MidiListId(int musicRow) { return musicRow + 1; }

  SoundPtr Find(SoundKind kind, int row) const;

  // These only forget. A sound is deleted when nothing refers to it any more.
  void Unload(SoundKind kind, int row) { Of(kind).rows.erase(row); }
  void ForgetName(SoundKind kind, const SoundPtr& sound);
  void Release(SoundKind kind, const SoundPtr& sound);
  void ReleaseIdle(SoundKind kind, const std::function<bool(const SoundPtr&)>& isIdle);
  void ReleaseAll();
  // Also silences it, so that the next request starts the file afresh.
  void Discard(std::string_view name);

  // Names begin with the data folder's. Music and background sound share theirs, and a failed load has a null entry.
  using Names = std::map<std::string, SoundPtr>;
  const std::map<int, SoundPtr>& Rows(SoundKind kind) const { return Of(kind).rows; }
  const Names& ByName(SoundKind kind) const { return names_[kind == SoundKind::kEffect]; }

 private:
  struct Table {
    int ownRows = 0;
    int nextSpare = 0;
    std::map<int, SoundPtr> rows;
  };

  Table& Of(SoundKind kind) { return tables_[static_cast<int>(kind)]; }
  const Table& Of(SoundKind kind) const { return tables_[static_cast<int>(kind)]; }
  Names& NamesOf(SoundKind kind) { return names_[kind == SoundKind::kEffect]; }

  SoundContext context_;
  std::array<Table, 3> tables_;
  std::array<Names, 2> names_;
  std::map<int, Midi> midiRows_;
  bool midiTableReady_ = false;
};

}  // namespace kest
