// Natively there is no MIDI library to load.
#include "runtime/presentation/sound/midi_player.h"

std::unique_ptr<kest::MidiPlayer> kest::LoadMidiLibrary() { return nullptr; }
