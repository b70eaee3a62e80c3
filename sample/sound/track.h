// A small synthesiser: a track of mono sound, and instruments to play notes onto it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sample {

struct Partial {
  double ratio;  // To the note's own frequency.
  double level;
  double halfLife;  // In seconds.
};

struct Instrument {
  std::vector<Partial> partials;
  double attack;   // In seconds, as is
  double release;  // the dying away after the note's written end.
};

class Track {
 public:
  static constexpr int kRate = 22050;

  // What sounds beyond the end comes in again at the start, so a track loops without a seam.
  explicit Track(double seconds);

  // A phrase is words of one step each: a note ("D4", "F#5", "Eb3"), "-" to hold it or "." for a rest. "|" is ignored.
  void Play(const Instrument& instrument, double volume, double secondsPerStep, std::string_view phrase);
  // Filtered noise that swells and sinks `waves` times.
  void AddSurf(double volume, int waves);
  void AddEcho(double seconds, double level);

  std::vector<std::int16_t> Samples() const;

 private:
  void PlayNote(const Instrument& instrument, double volume, double hertz, double start, double length);

  std::vector<float> samples_;
};

}  // namespace sample
