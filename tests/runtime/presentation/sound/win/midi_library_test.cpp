/*
 * Sends calls through the MIDI player to a recording library and compares the text it wrote down,
 * which fixes their order and arguments.
 */
#include <gtest/gtest.h>

#include "media/base/bytes.h"
#include "media/base/win/dynamic_library.h"
#include "runtime/presentation/sound/midi_player.h"

namespace kest {
namespace {

TEST(MidiLibrary, PassesEachCallOnAndSkipsMissingNames) {
  const auto midi = CreateMidiPlayer({.midiDevice = 1});
  midi->AddToList(3, varur::AsBytes("MThd"));
  midi->SetVolume(-12);
  // The percentage goes out as a factor, 1.5.
  midi->SetTempo(150);
  midi->Play(3, 2000, -5);
  // The recorder's text has no line for this call: a name that the library lacks is skipped
  // without harm to later calls.
  midi->Pause();
  midi->Restart();
  EXPECT_EQ(midi->PositionMs(), 8);
  EXPECT_EQ(midi->LengthMs(3), 4);
  midi->Stop();
  midi->RemoveFromList(3);
  midi->ClearMidiPlayList();

  const auto recorder = varur::DynamicLibrary::BesideExecutable(u"GuruGuruSMF4.dll");
  EXPECT_STREQ(recorder.Find<const char*()>("RecordedCalls")(),
               "open -1100 0\nadd MThd 1 3\nvolume -12\ntempo 1.5\nplay 1 3 2000 0 -5\nrestart\nstatus 20\nabout 36 3\n"
               "stop 0\ndelete 3\nclear\n");
}

}  // namespace
}  // namespace kest
