/*
 * Builds short sound effects by adding decaying tones and noise bursts into a buffer. Synthesize
 * picks a branch by the recipe's first part, layers sounds on a Track of fixed length and takes
 * its samples out. Levels are not limited while mixing, so overlapping sounds may pass 1;
 * EncodeWav clips them when it turns the floats into 16-bit PCM.
 */
#include "tools/make-assets/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A silent buffer whose length is fixed at the start: 0.5 seconds is 11025 samples. Sounds are
// added to what is there, so their order does not matter beyond rounding, and whatever runs past
// the end is cut off.
class Track {
 public:
  explicit Track(double seconds) : samples_(size_t(seconds * kSampleRate), 0.0f) {}

  // A sine (with a few harmonics for `bright`) from `at` for `length`
  // seconds, gliding from f0 to f1, with an exponential decay.
  void Tone(double at, double length, double f0, double f1, double volume, double decay, double bright = 0) {
    double phase = 0;
    const size_t start = size_t(at * kSampleRate), n = size_t(length * kSampleRate);
    for (size_t i = 0; i < n && start + i < samples_.size(); ++i) {
      const double t = double(i) / kSampleRate, u = double(i) / n;
      // Phase is summed step by step so that a glide stays continuous. Halfway from 1800 to 1200
      // Hz the step is that of 1500 Hz; multiplying the current frequency by the time would
      // overshoot the target pitch.
      phase += 2 * kPi * (f0 + (f1 - f0) * u) / kSampleRate;
      // Fades in over 1/400 second, about 55 samples, so that the tone does not begin with an
      // abrupt step.
      const double attack = std::min(1.0, t * 400);
      double v = std::sin(phase) + bright * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
      samples_[start + i] += float(volume * attack * std::exp(-decay * t) * v);
    }
  }

  // Noise, low-passed by `smooth` (0 raw .. 0.99 dull), with a decay.
  void Noise(double at, double length, double volume, double decay, double smooth) {
    // Seeded from the arguments, so a recipe gives the same samples on each run, while bursts at
    // different times, as in "rattle", can differ.
    uint32_t seed = uint32_t(at * 1000 + length * 7919 + smooth * 104729) | 1;
    double last = 0;
    const size_t start = size_t(at * kSampleRate), n = size_t(length * kSampleRate);
    for (size_t i = 0; i < n && start + i < samples_.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      // Uses the upper 24 bits, since the low bits of such a generator repeat quickly, and maps
      // them to -1 up to just under 1.
      const double white = double(seed >> 8) / double(1u << 24) * 2 - 1;
      last = last * smooth + white * (1 - smooth);
      const double t = double(i) / kSampleRate;
      // Heavy smoothing lowers the level, so it is raised threefold above 0.5; exactly 0.5 gets no
      // boost.
      samples_[start + i] += float(volume * std::exp(-decay * t) * last * (smooth > 0.5 ? 3 : 1));
    }
  }

  // Moves the buffer out, so the Track is finished after this call.
  std::vector<float> Take() { return std::move(samples_); }

 private:
  std::vector<float> samples_;
};

// A missing or empty part gives the fallback; text that does not start with a number makes
// std::stod throw.
double Number(const std::vector<std::string>& r, size_t i, double fallback) {
  return i < r.size() && !r[i].empty() ? std::stod(r[i]) : fallback;
}

}  // namespace

// The recipe must have at least one part, because front() is read unchecked. Further parts are
// optional numbers, except in "tick".
std::vector<float> Synthesize(const std::vector<std::string>& r) {
  const std::string& kind = r.front();
  if (kind == "click") {
    Track t(0.06);
    t.Noise(0, 0.01, 0.6, 300, 0.2);
    t.Tone(0, 0.05, 1800, 1200, 0.4, 90);
    return t.Take();
  }
  if (kind == "tick") {
    Track t(0.12);
    // Any second part selects the soft form; its text is not compared.
    const double volume = r.size() > 1 ? 0.25 : 0.55;  // "tick:soft" for hovering
    t.Tone(0, 0.05, r.size() > 1 ? 2400 : 1000, r.size() > 1 ? 2400 : 1000, volume, 120, 0.8);
    t.Noise(0, 0.01, volume * 0.5, 400, 0.1);
    return t.Take();
  }
  if (kind == "clank") {
    Track t(0.35);
    t.Tone(0, 0.3, 520, 480, 0.45, 14, 1);
    t.Tone(0, 0.3, 1370, 1330, 0.25, 20);
    t.Noise(0, 0.05, 0.4, 80, 0.3);
    return t.Take();
  }
  if (kind == "coin") {
    const double f = Number(r, 1, 880);
    Track t(0.45);
    t.Tone(0, 0.08, f, f, 0.45, 10, 0.5);
    // Half as high again, 880 to 1320 Hz, and started 0.01 seconds before the first note ends so
    // that no gap is heard.
    t.Tone(0.07, 0.38, f * 1.5, f * 1.5, 0.45, 8, 0.5);
    return t.Take();
  }
  if (kind == "thud") {
    Track t(0.3);
    t.Tone(0, 0.28, 140, 60, 0.8, 14);
    t.Noise(0, 0.12, 0.35, 30, 0.9);
    return t.Take();
  }
  if (kind == "chime") {
    const double f = Number(r, 1, 1320);
    Track t(0.7);
    t.Tone(0, 0.7, f, f, 0.35, 5);
    t.Tone(0, 0.7, f * 2.76, f * 2.76, 0.15, 8);
    t.Tone(0.09, 0.6, f * 1.26, f * 1.26, 0.3, 6);
    return t.Take();
  }
  if (kind == "pop") {
    Track t(0.18);
    t.Tone(0, 0.15, 300, 900, 0.6, 20);
    return t.Take();
  }
  if (kind == "squeak") {
    Track t(0.35);
    t.Tone(0, 0.14, 1600, 2400, 0.4, 8, 0.3);
    t.Tone(0.16, 0.16, 1800, 2600, 0.4, 8, 0.3);
    return t.Take();
  }
  if (kind == "rattle") {
    Track t(0.4);
    for (int i = 0; i < 6; ++i) t.Noise(i * 0.06, 0.04, 0.45, 60, 0.5);
    t.Tone(0, 0.35, 700, 650, 0.15, 10, 1);
    return t.Take();
  }
  if (kind == "whoosh") {
    Track t(0.5);
    t.Noise(0, 0.5, 0.5, 4, 0.93);
    t.Tone(0, 0.5, 400, 150, 0.15, 5);
    return t.Take();
  }
  if (kind == "fanfare") {
    // Up for a good thing, down for the end of the round.
    const bool down = Number(r, 1, 1) < 0;
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
    Track t(1.2);
    for (int i = 0; i < 4; ++i) {
      // A negative second part plays the notes from the top down. The last note is held longer and
      // ends at 0.48 + 0.7 = 1.18 seconds, inside the track.
      const double f = down ? notes[3 - i] : notes[i];
      t.Tone(i * 0.16, i == 3 ? 0.7 : 0.2, f, f, 0.32, i == 3 ? 3 : 6, 0.6);
    }
    return t.Take();
  }
  if (kind == "boom") {
    const double len = Number(r, 1, 1.0);
    Track t(len + 0.1);
    // Dividing the decay by the length gives the same fade for any duration: the noise ends at
    // e^-3.5, about 3 percent. The length must therefore be above zero.
    t.Noise(0, len, 0.9, 3.5 / len, 0.96);
    t.Tone(0, len, 90, 35, 0.6, 4 / len);
    t.Noise(0, 0.04, 0.5, 50, 0.2);
    return t.Take();
  }
  if (kind == "winch") {
    Track t(0.5);
    for (int i = 0; i < 8; ++i) {
      t.Noise(i * 0.06, 0.02, 0.4, 200, 0.4);
      t.Tone(i * 0.06, 0.04, 300 + 20 * (i % 2), 280, 0.25, 60, 1);
    }
    return t.Take();
  }
  if (kind == "beep") {
    const double f = Number(r, 1, 660), len = Number(r, 2, 0.15);
    Track t(len + 0.05);
    t.Tone(0, len, f, f, 0.45, 1.5, 0.4);
    return t.Take();
  }
  if (kind == "fuse") {
    Track t(0.6);
    t.Noise(0, 0.45, 0.3, 3, 0.1);
    t.Tone(0.4, 0.15, 600, 1200, 0.35, 10);
    return t.Take();
  }
  if (kind == "arpeggio") {
    Track t(0.9);
    const double notes[6] = {659.25, 783.99, 987.77, 1318.5, 1567.98, 1975.5};
    // Notes start every 0.07 seconds but last 0.4, so they ring together like a chord.
    for (int i = 0; i < 6; ++i) t.Tone(i * 0.07, 0.4, notes[i], notes[i], 0.28, 7, 0.3);
    return t.Take();
  }
  if (kind == "sweep") {
    Track t(0.6);
    t.Tone(0, 0.55, 300, 1500, 0.35, 2, 0.5);
    t.Tone(0.05, 0.5, 450, 2250, 0.15, 2);
    return t.Take();
  }
  if (kind == "bell") {
    Track t(1.0);
    t.Tone(0, 1.0, 880, 880, 0.35, 3);
    t.Tone(0, 1.0, 880 * 2.4, 880 * 2.4, 0.15, 5);
    return t.Take();
  }
  if (kind == "ring") {
    Track t(0.8);
    for (int i = 0; i < 6; ++i) t.Tone(i * 0.12, 0.1, i % 2 ? 1200 : 1500, i % 2 ? 1200 : 1500, 0.35, 10);
    return t.Take();
  }
  if (kind == "ding") {
    Track t(0.6);
    t.Tone(0, 0.15, 1046.5, 1046.5, 0.35, 8);
    t.Tone(0.14, 0.45, 784, 784, 0.35, 5);
    return t.Take();
  }
  if (kind == "knock") {
    Track t(0.35);
    for (double at : {0.0, 0.15}) {
      t.Tone(at, 0.1, 220, 160, 0.6, 40);
      t.Noise(at, 0.03, 0.3, 100, 0.7);
    }
    return t.Take();
  }
  if (kind == "jingle") {
    Track t(2.2);
    const double melody[8] = {523.25, 659.25, 783.99, 659.25, 698.46, 880, 1046.5, 1046.5};
    // Each note runs 0.02 seconds into the next; the last ends at 1.54 + 0.6 = 2.14 seconds.
    for (int i = 0; i < 8; ++i) t.Tone(i * 0.22, i == 7 ? 0.6 : 0.24, melody[i], melody[i], 0.3, 3, 0.5);
    return t.Take();
  }
  return {};
}

// Writes numbers low byte first by shifting, whatever the host's byte order. 11025 samples make
// 22050 data bytes and a RIFF size of 22086, which counts the 36 header bytes after that field.
std::string EncodeWav(const std::vector<float>& samples) {
  std::string out;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
  };
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  out += "RIFF";
  put32(36 + dataBytes);
  out += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kSampleRate);
  // Bytes per second, then bytes per sample frame and bits per sample; these three must change
  // together with the sample format.
  put32(kSampleRate * 2);
  put16(2);
  put16(16);
  out += "data";
  put32(dataBytes);
  // Clipping comes first because an out-of-range float does not convert to int16_t reliably. Full
  // scale is 32000, and -1 is stored as 0x8300.
  for (float s : samples) put16(uint16_t(int16_t(std::clamp(s, -1.0f, 1.0f) * 32000)));
  return out;
}
