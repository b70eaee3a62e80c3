/*
 * Mixes notes, noise and echoes into one buffer of float samples, which Samples() turns into
 * 16-bit sound. Play() splits a phrase into steps and passes the notes to PlayNote(), which adds
 * their partials to what is already there. Notes and echoes that run past the end wrap to the
 * start.
 */
#include "sample/sound/track.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <ranges>
#include <utility>

namespace sample {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

std::size_t SampleAt(double seconds) { return std::lround(seconds * Track::kRate); }

double HertzOf(std::string_view note) {
  // A letter's place in the string is its semitone above C, and the octave is one digit. Eb3 gives
  // 3 * 12 + 4 - 1 = 39, which is 18 below concert A's 57: 440 / 2^1.5, or about 155.6 Hz.
  constexpr std::string_view kSemitones = "C.D.EF.G.A.B";
  constexpr int kConcertA = 4 * 12 + 9;
  const int accidental = note.contains('#') - note.contains('b');
  const int semitone = (note.back() - '0') * 12 + static_cast<int>(kSemitones.find(note.front())) + accidental;
  return 440 * std::exp2((semitone - kConcertA) / 12.0);
}

// The steps are views into `phrase`, so its text must outlive them.
std::vector<std::string_view> StepsOf(std::string_view phrase) {
  std::vector<std::string_view> steps;
  for (const auto part : std::views::split(phrase, ' '))
    if (const std::string_view word(part.begin(), part.end()); !word.empty() && word != "|") steps.push_back(word);
  return steps;
}

}  // namespace

Track::Track(double seconds) : samples_(SampleAt(seconds)) {}

void Track::Play(const Instrument& instrument, double volume, double secondsPerStep, std::string_view phrase) {
  const std::vector<std::string_view> steps = StepsOf(phrase);
  for (std::size_t step = 0; step < steps.size(); ++step) {
    if (steps[step] == "-" || steps[step] == ".") continue;
    // In "F#5 - A5" the search stops at step 2, so the F#5 lasts two steps.
    std::size_t end = step + 1;
    while (end < steps.size() && steps[end] == "-") ++end;
    PlayNote(instrument, volume, HertzOf(steps[step]), step * secondsPerStep, (end - step) * secondsPerStep);
  }
}

void Track::PlayNote(const Instrument& instrument, double volume, double hertz, double start, double length) {
  const std::size_t first = SampleAt(start), count = SampleAt(length + instrument.release);
  const double attack = instrument.attack * kRate, release = instrument.release * kRate;
  for (const auto [ratio, level, halfLife] : instrument.partials) {
    constexpr int kHighest = kRate / 2;
    // At or above half the sample rate a partial would alias to a false, lower pitch.
    if (hertz * ratio >= kHighest) continue;
    // A decaying sine follows from its last two values, which is far cheaper than computing each.
    const double angle = kTurn * hertz * ratio / kRate, decay = std::exp2(-1 / (halfLife * kRate));
    const double feedback = 2 * decay * std::cos(angle);
    double before = 0, now = volume * level * std::sin(angle);
    for (std::size_t i = 0, at = first; i < count; ++i, ++at) {
      // Wraps only on reaching the end exactly, so a note must not start beyond it.
      if (at == samples_.size()) at = 0;
      // Rises over the attack, holds at 1, and falls to nothing over the release, which `count`
      // includes.
      samples_[at] += static_cast<float>(now * std::min({1.0, i / attack, (count - i) / release}));
      before = std::exchange(now, feedback * now - decay * decay * before);
    }
  }
}

void Track::AddSurf(double volume, int waves) {
  std::minstd_rand random;
  double filtered = 0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    // Runs from 0.1 up to 1 and back for each wave, so with whole waves the loop joins where it is
    // quietest.
    const double swell = 0.55 - 0.45 * std::cos(kTurn * waves * i / samples_.size());
    const double noise = 2.0 * random() / random.max() - 1;
    filtered += (noise - filtered) * (0.02 + 0.1 * swell);
    samples_[i] += static_cast<float>(volume * swell * filtered);
  }
}

void Track::AddEcho(double seconds, double level) {
  constexpr int kRepeats = 3;
  // The copy keeps the repeats from echoing one another. A level of 0.35 gives 0.35, 0.1225 and
  // about 0.043.
  const std::vector<float> dry = samples_;
  for (int repeat = 1; repeat <= kRepeats; ++repeat) {
    const std::size_t delay = SampleAt(seconds * repeat);
    const auto share = static_cast<float>(std::pow(level, repeat));
    for (std::size_t i = 0; i < dry.size(); ++i) samples_[(i + delay) % dry.size()] += dry[i] * share;
  }
}

std::vector<std::int16_t> Track::Samples() const {
  std::vector<std::int16_t> whole(samples_.size());
  // Voices add up and can pass 1, which would not fit 16 bits without the clamp.
  std::ranges::transform(samples_, whole.begin(),
                         [](float sample) { return static_cast<std::int16_t>(32767 * std::clamp(sample, -1.f, 1.f)); });
  return whole;
}

}  // namespace sample
