/*
 * Chooses the MIDI player once: the silent base class, the library with its device opened, or a
 * silent player that reports itself unavailable.
 */
#include "runtime/presentation/sound/midi_player.h"

#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"

namespace kest {
namespace {

constexpr int kDefaultDevice = -1;
constexpr int kOtherDevice = -1100;

struct MissingMidiLibrary : MidiPlayer {
  bool Available() const override { return false; }
};

}  // namespace

std::unique_ptr<MidiPlayer> CreateMidiPlayer(const BasicData& basic) {
  // The base class counts as available, so a channel treats MIDI music as playing although nothing
  // sounds.
  if (!basic.useMidi) return std::make_unique<MidiPlayer>();
  if (auto library = LoadMidiLibrary()) {
    library->OpenDevice(basic.midiDevice ? kOtherDevice : kDefaultDevice);
    return library;
  }
  ShowMessageBox(
      GetMessageText(
          "実行ファイルの場所に「 GuruGuruSMF4.dll 」が見つかりませんでした。\r\nMIDI再生なしで起動します。"),
      GetMessageText("初期化失敗"), BoxButtons::kOkCancel);
  return std::make_unique<MissingMidiLibrary>();
}

}  // namespace kest
