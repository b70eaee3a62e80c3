/*
 * Synthesises the tunes and effects from written phrases, and the surf from noise. A tune makes a
 * Track of fixed length, lays its voices over one another with Play(), and adds the echo last,
 * since that repeats what is already there. The short effects go through Effect().
 */
#include "sample/sound/score.h"

namespace sample::score {
namespace {

const Instrument kMusicBox = {{{1, 1, 0.45}, {2, 0.25, 0.2}, {4, 0.18, 0.07}, {6.27, 0.05, 0.03}}, 0.003, 0.5};
const Instrument kHarp = {{{1, 1, 0.4}, {2, 0.45, 0.2}, {3, 0.2, 0.1}}, 0.005, 0.4};
const Instrument kFlute = {{{1, 1, 2}, {2, 0.18, 1}, {3, 0.07, 0.6}}, 0.07, 0.2};
const Instrument kDrone = {{{1, 1, 20}, {2, 0.3, 20}}, 0.6, 0.6};
const Instrument kBlip = {{{1, 1, 0.04}, {3, 0.2, 0.02}}, 0.002, 0.08};

// `seconds` must hold the steps and the release, or the tail would wrap onto the start. Confirm()
// needs 2 * 0.06 + 0.08 = 0.20 s of its 0.22.
Track Effect(const Instrument& instrument, double secondsPerStep, std::string_view phrase, double seconds) {
  Track track(seconds);
  track.Play(instrument, 0.25, secondsPerStep, phrase);
  return track;
}

}  // namespace

Track EveningWaltz() {
  constexpr double kQuaver = 0.32, kBar = 6 * kQuaver;
  Track track(8 * kBar);
  track.Play(kMusicBox, 0.2, kQuaver,
             "F#5 - A5 - D6 A5 | B5 - - A5 G5 - | F#5 - D5 E5 F#5 A5 | E5 - - - . . |"
             "F#5 - B5 - A5 F#5 | G5 - D5 - B4 D5 | E5 - G5 F#5 E5 A4 | D5 - - - . . ");
  track.Play(kHarp, 0.1, kQuaver,
             "D3 A3 F#4 A3 F#4 A3 | G2 D3 B3 D3 G4 B3 | B2 F#3 D4 F#3 B3 F#3 | A2 E3 A3 E4 A3 E3 |"
             "B2 F#3 D4 F#3 F#4 D4 | G2 D3 B3 D3 G4 B3 | A2 E3 G3 E4 A3 E3 | D3 A3 F#4 A3 D4 A3");
  // One step as long as the track. Its 0.6 s release wraps onto its 0.6 s attack, so the drone
  // fades out and in at once where the tune loops.
  track.Play(kDrone, 0.05, 8 * kBar, "D4");
  track.AddEcho(1.5 * kQuaver, 0.25);
  return track;
}

Track MistAir() {
  constexpr double kBeat = 0.5, kBar = 4 * kBeat;
  Track track(8 * kBar);
  track.Play(
      kFlute, 0.13, kBeat,
      "G4 - C5 Eb5 | F5 - - Eb5 | G5 - F5 Eb5 | C5 - - . | Bb4 - C5 Eb5 | F5 G5 Bb5 - | G5 F5 Eb5 Bb4 | C5 - - .");
  track.Play(kHarp, 0.1, kBeat,
             "C3 G3 Eb4 G3 | Ab2 Eb3 Ab3 Eb4 | Eb3 Bb3 G4 Bb3 | F3 Ab3 F4 Ab3 |"
             "C3 G3 Eb4 G3 | Bb2 F3 Bb3 F4 | Ab2 Eb3 G3 Bb3 | C3 G3 Eb4 G4");
  // These steps last 1 s, so the final G6 starts at 15 s of 16 and its release sounds over the
  // start.
  track.Play(kMusicBox, 0.04, kBar / 2, ". . . G6 . . . C6 . . . Eb6 . . . G6");
  track.Play(kDrone, 0.05, 8 * kBar, "C4");
  track.AddEcho(0.75 * kBeat, 0.35);
  return track;
}

Track Surf() {
  Track track(6);
  track.AddSurf(0.22, 1);
  return track;
}

Track Tick() { return Effect(kBlip, 0.03, "A5", 0.12); }
Track Confirm() { return Effect(kBlip, 0.06, "E5 A5", 0.22); }
Track Dismiss() { return Effect(kBlip, 0.06, "A4 E4", 0.22); }
Track Kindle() { return Effect(kMusicBox, 0.08, "G4 A4 E5 G5 A5 E6 G6 - - - - -", 1.5); }

}  // namespace sample::score
