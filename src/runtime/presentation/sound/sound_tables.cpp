/*
 * Keeps loaded sounds in two indexes, one by database row and one by file name, which share
 * ownership of the objects they hold. LoadFromSystemDb files its result under the row alone.
 * LoadByFileName files it under the name, and it reaches a row only when it is passed on to
 * FillSpareRow. Where a music name ends as MIDI, LoadByFileName and InitMidiTable hand the file to
 * the player instead and note the outcome in midiRows_. The row limits come from the count that
 * Reset takes, so the constructor starts with it.
 */
#include "runtime/presentation/sound/sound_tables.h"

#include "media/io/files.h"
#include "runtime/catalogue/messages.h"
#include "runtime/data/database.h"
#include "runtime/presentation/sound/midi_player.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/settings.h"
#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

// The values are passed to the database as item numbers, so their order must match the columns of
// the sound types.
enum Item { kFileItem, kVolumeItem, kTempoItem, kLoopPointItem };

// The types of the three kinds must follow one another from kMusic in the order of SoundKind.
constexpr int TypeOf(SoundKind kind) { return system_type::kMusic + static_cast<int>(kind); }

// Insertion, lookup and removal must all use this key. Nothing but the folder is added, so two
// spellings of one file make two entries.
std::string KeyOf(std::string_view name) { return DataFolderName() + std::string(name); }

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
  return std::ranges::any_of(parts, [&](std::string_view part) { return text.contains(part); });
}

// Looks anywhere in the name, so "a.mid.ogg" counts as well.
bool MentionsMidi(std::string_view name) { return ContainsAny(name, {".mid", ".MID"}); }

// ".mid" or ".midi", in either case but not in a mixed one.
bool EndsAsMidi(std::string_view name) { return name.size() >= 5 && MentionsMidi(name.substr(name.size() - 5)); }

// The resolver reports a name that it refuses; `reportMissing` reports every other failure.
std::optional<varur::Buffer> ReadSoundFile(std::string_view name, const std::function<void()>& reportMissing) {
  const auto path = ResolveGamePath(name, PathUse::kAsset);
  // A refused name leaves before reportMissing, or it would be reported twice.
  if (!path) return std::nullopt;
  auto file = varur::ReadWholeFile(Utf8ToWide(*path));
  if (!file) reportMissing();
  return file;
}

std::optional<varur::Buffer> ReadFileOfRow(int type, int row, const std::string& name) {
  return ReadSoundFile(name, [&] {
    ShowErrorWindow(
        GetMessageText("音声ファイル読み込みエラー"), GetErrorLocationText(),
        name.empty()
            ? FormatMessageText(
                  "ｼｽﾃﾑDBﾀｲﾌﾟ%d-%d のファイル名を読み込もうとしましたが空欄です。ファイル名を設定してください。", type,
                  row)
            : FormatMessageText("ｼｽﾃﾑDBﾀｲﾌﾟ%d-%d:%s が見つかりません", type, row, GameDataPath() + name));
  });
}

std::optional<varur::Buffer> ReadNamedFile(std::string_view name) {
  const std::string shown = KeyOf(name);
  // This only warns. Reading goes on, so a sound whose name merely contains ".png" can still load.
  if (ContainsAny(shown, {".png", ".PNG", ".jpg", ".JPG"})) {
    ShowErrorWindow(GetMessageText("音声ファイル読み込みエラー　強制終了の可能性があります"), GetErrorLocationText(),
                    FormatMessageText("ｻｳﾝﾄﾞ:ﾌｧｲﾙ「%s」は画像ファイルの可能性があります", shown));
  }
  return ReadSoundFile(name, [&] {
    ShowErrorWindow(GetMessageText("音声ファイル読み込みエラー"), {},
                    FormatMessageText("ｻｳﾝﾄﾞ:ﾌｧｲﾙ「%s」が見つかりません\n", shown));
  });
}

void ReportMisplacedMidi(SoundKind kind, std::string_view name) {
  ShowErrorWindow(kind == SoundKind::kBackground
                      ? GetMessageText("音声ファイル読み込みエラー  BGSにMIDIが設定されています")
                      : GetMessageText("音声ファイル読み込みエラー　SEにMIDIが設定されています"),
                  GetErrorLocationText(), name);
}

}  // namespace

// A setting of 2 lets music and background sound through but not effects. Any value other than 1,
// 2 and 3 turns every kind off.
bool IsSoundKindEnabled(SoundKind kind) {
  enum { kEffectsOnly = 1, kLoopsOnly = 2, kAll = 3 };
  const int setting = PlayerSettings().seAndBgm;
  return setting == kAll || setting == (kind == SoundKind::kEffect ? kEffectsOnly : kLoopsOnly);
}

SoundTables::SoundTables(const SoundContext& context) : context_(context) { Reset(); }

void SoundTables::Reset() {
  ReleaseAll();
  midiRows_.clear();
  // Lets the next InitMidiTable go through the music rows again.
  midiTableReady_ = false;
  for (const SoundKind kind : {SoundKind::kMusic, SoundKind::kBackground, SoundKind::kEffect})
    Of(kind).ownRows = std::max(context_.system.GetRowCount(TypeOf(kind)) - kSpareSoundRows, 0);
}

SoundRow SoundTables::ReadRow(SoundKind kind, int row) const {
  const auto number = [&](Item item) { return context_.system.GetInt(TypeOf(kind), row, item); };
  return {context_.system.GetString(TypeOf(kind), row, kFileItem), number(kVolumeItem), number(kTempoItem),
          kind == SoundKind::kEffect ? 0 : number(kLoopPointItem)};
}

// With 32 own rows and nextSpare at 3 this gives row 35, and a shorter table grows to 36 rows. The
// turn does not move here, so the answer stays the same until FillSpareRow runs.
int SoundTables::NextSpareRow(SoundKind kind) {
  const int row = Of(kind).ownRows + Of(kind).nextSpare;
  if (context_.system.GetRowCount(TypeOf(kind)) <= row) context_.system.SetRowCount(TypeOf(kind), row + 1);
  return row;
}

void SoundTables::FillSpareRow(SoundKind kind, int row, const SoundRow& items, SoundPtr sound) {
  Table& table = Of(kind);
  Database& system = context_.system;
  const int type = TypeOf(kind);
  // If the name cannot be written, the row keeps its old sound and the turn does not pass.
  if (!system.SetString(type, row, kFileItem, items.file)) return;
  system.SetInt(type, row, kVolumeItem, items.volume);
  system.SetInt(type, row, kTempoItem, items.tempo);
  if (kind != SoundKind::kEffect) system.SetInt(type, row, kLoopPointItem, items.loopPoint);

  // The old entry must go first, because emplace leaves an existing key alone. With a null sound
  // the row stays empty.
  table.rows.erase(row);
  if (sound) table.rows.emplace(row, std::move(sound));

  const int spare = row - table.ownRows;
  // Blanks the file name of the spare row before this one; its sound stays loaded. With 32 own
  // rows, row 32 is spare 0 and the one before it is 32 + (0 + 9) % 10 = 41. That row may not
  // exist yet on the first round, hence FindRow.
  const int previous = table.ownRows + (spare + kSpareSoundRows - 1) % kSpareSoundRows;
  if (system.FindRow(type, previous)) system.SetString(type, previous, kFileItem, {});
  table.nextSpare = (spare + 1) % kSpareSoundRows;
}

// True does not promise a sound: a row out of range and a disabled kind also give it, so the
// result still has to be fetched with Find.
bool SoundTables::LoadFromSystemDb(SoundKind kind, int row) {
  if (row < 0 || row >= OwnRowCount(kind) || !IsSoundKindEnabled(kind)) return true;
  if (kind == SoundKind::kMusic && MidiOf(row) == Midi::kFound) return false;
  if (Find(kind, row)) return true;

  const std::string name = context_.system.GetString(TypeOf(kind), row, kFileItem);
  const auto file = ReadFileOfRow(TypeOf(kind), row, name);
  if (!file) return false;
  // Tested after the read, so a file that is not there is reported as missing and not as
  // misplaced.
  if (kind != SoundKind::kMusic && MentionsMidi(name)) {
    ReportMisplacedMidi(kind, name);
    return false;
  }
  SoundPtr sound = LoadedSound::FromFile(kind, *file);
  if (!sound) return false;
  if (kind != SoundKind::kEffect) sound->loopTags = ReadLoopTags(*file);
  Of(kind).rows.emplace(row, std::move(sound));
  return true;
}

SoundPtr SoundTables::LoadByFileName(SoundKind kind, int row, std::string_view name) {
  const bool isMusic = kind == SoundKind::kMusic;
  // Null is returned whether or not the file was found; MidiOf(row) tells the two apart.
  if (isMusic && EndsAsMidi(KeyOf(name))) {
    const auto file = ReadNamedFile(name);
    if (file) context_.midi.AddToList(MidiListId(row), *file);
    midiRows_[row] = file ? Midi::kFound : Midi::kMissing;
    return nullptr;
  }

  // Spare rows are used again, and a mark left by an earlier MIDI tune would make MidiOf answer
  // for the wrong one.
  if (isMusic) midiRows_.erase(row);
  if (const auto known = NamesOf(kind).find(KeyOf(name)); known != NamesOf(kind).end()) return known->second;

  SoundPtr sound;
  if (const auto file = ReadNamedFile(name)) {
    if (isMusic) context_.midi.RemoveFromList(MidiListId(row));
    sound = LoadedSound::FromFile(kind, *file);
    if (sound && isMusic) sound->loopTags = ReadLoopTags(*file);
  }
  // A name that failed keeps its empty entry, so that it is reported once and not looked for again until the names are
  // forgotten.
  return NamesOf(kind)[KeyOf(name)] = sound;
}

void SoundTables::InitMidiTable() {
  // The flag is set before the loop, so missing files are not tried again by a second call.
  if (std::exchange(midiTableReady_, true)) return;
  for (int row = 0; row < OwnRowCount(SoundKind::kMusic); ++row) {
    const std::string name = context_.system.GetString(system_type::kMusic, row, kFileItem);
    if (!EndsAsMidi(KeyOf(name))) continue;
    const auto file = ReadSoundFile(name, [&] {
      ShowErrorWindow(
          GetMessageText("MIDI読み込みエラー"), {},
          FormatMessageText("[初期化]MIDIファイル Type%d-%d:%s が見つかりません\n", system_type::kMusic, row, name));
    });
    if (file) context_.midi.AddToList(MidiListId(row), *file);
    midiRows_[row] = file ? Midi::kFound : Midi::kMissing;
  }
}

// A row without a mark gives kNo, which is also the answer for a row that has not been looked at
// yet.
SoundTables::Midi SoundTables::MidiOf(int musicRow) const {
  const auto found = midiRows_.find(musicRow);
  return found == midiRows_.end() ? Midi::kNo : found->second;
}

SoundPtr SoundTables::Find(SoundKind kind, int row) const {
  const auto found = Rows(kind).find(row);
  return found == Rows(kind).end() ? nullptr : found->second;
}

// Matches by object and not by name. A null sound therefore matches the failed names, which can
// then be tried again.
void SoundTables::ForgetName(SoundKind kind, const SoundPtr& sound) {
  std::erase_if(NamesOf(kind), [&](const auto& entry) { return entry.second == sound; });
}

// Music and background sound share names, so the name goes for both, but the rows of the other
// kind keep the sound.
void SoundTables::Release(SoundKind kind, const SoundPtr& sound) {
  std::erase_if(Of(kind).rows, [&](const auto& entry) { return entry.second == sound; });
  ForgetName(kind, sound);
}

void SoundTables::ReleaseIdle(SoundKind kind, const std::function<bool(const SoundPtr&)>& isIdle) {
  // Null entries are passed over, so a failed name stays known and is not reported again.
  const auto idle = [&](const auto& entry) { return entry.second && isIdle(entry.second); };
  std::erase_if(Of(kind).rows, idle);
  std::erase_if(NamesOf(kind), idle);
}

// The failed names go too, but the MIDI marks stay; Reset clears those.
void SoundTables::ReleaseAll() {
  for (Table& table : tables_) table.rows.clear();
  for (Names& names : names_) names.clear();
}

void SoundTables::Discard(std::string_view name) {
  for (Names& names : names_) {
    // The extracted node keeps the sound alive after its name has left the map, so it can still be
    // stopped and compared. A null entry is taken out as well, which lets a failed file be tried
    // again.
    const auto entry = names.extract(KeyOf(name));
    if (!entry || !entry.mapped()) continue;
    // Something else may still hold the sound, so forgetting it would not be enough to silence it.
    entry.mapped()->Stop();
    for (Table& table : tables_)
      std::erase_if(table.rows, [&](const auto& row) { return row.second == entry.mapped(); });
  }
}

}  // namespace kest
