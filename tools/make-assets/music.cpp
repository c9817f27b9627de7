/*
 * Composes short tunes as MIDI files and encodes samples as MP3. ComposeMidi collects note events
 * with absolute ticks in any order, sorts them, and only then writes them as the time differences
 * that a MIDI track needs. EncodeMp3 stands apart and runs LAME over mono samples.
 */
#include "tools/make-assets/music.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>

#include "tools/make-assets/sound_synth.h"

namespace {

// An eighth note is therefore 48 ticks.
constexpr int kTicksPerBeat = 96;

struct Event {
  uint32_t tick;
  uint8_t status, a, b;
};

// Writes seven bits per byte, highest group first, with the top bit set on all but the last byte.
// The loop collects the groups from the low end, so they are emitted in reverse: 200 becomes 0x81
// 0x48.
void PutVarLen(std::string& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = uint8_t(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n-- > 0) out.push_back(char(bytes[n] | (n > 0 ? 0x80 : 0)));
}

// The end event is stored right after the start, out of time order; the sort in ComposeMidi puts
// it in place.
void Note(std::vector<Event>& events, uint8_t channel, uint32_t tick, uint32_t length, int key, int velocity) {
  events.push_back({tick, uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)});
  events.push_back({tick + length, uint8_t(0x80 | channel), uint8_t(key), 0});
}

}  // namespace

std::string ComposeMidi(int tune) {
  // Each tune: tempo, key, the melody's and bass's instruments, and a
  // pentatonic phrase of scale steps (-1 rests).
  struct Tune {
    int bpm, root, lead, bass;
    int phrase[16];
  };
  static const Tune kTunes[3] = {
      {132, 60, 72, 33, {0, 2, 4, 2, 5, 4, 2, -1, 0, 2, 4, 7, 5, 4, 2, 0}},    // clarinet, bright and busy
      {108, 57, 71, 32, {4, -1, 2, 0, 2, 4, 5, 4, 2, -1, 0, 2, 0, -1, 4, 2}},  // flute, calmer
      {144, 55, 81, 38, {0, 0, 3, 0, 5, 4, 3, -1, 0, 0, 3, 5, 7, 5, 3, 4}},    // synth lead, urgent
  };
  static const int kPentatonic[8] = {0, 2, 4, 7, 9, 12, 14, 16};
  // Numbers outside 0 to 2 use the nearest tune.
  const Tune& t = kTunes[std::clamp(tune, 0, 2)];
  std::vector<Event> events;
  events.push_back({0, 0xC0, uint8_t(t.lead), 0});
  events.push_back({0, 0xC1, uint8_t(t.bass), 0});
  const uint32_t eighth = kTicksPerBeat / 2;
  for (int bar = 0; bar < 8; ++bar) {
    const int shift = (bar % 4 == 2) ? 5 : (bar % 4 == 3 ? 7 : 0);  // I I IV V
    for (int i = 0; i < 8; ++i) {
      // The 16 steps span two bars, so the phrase is played four times over the eight bars.
      const int step = t.phrase[(bar % 2) * 8 + i];
      const uint32_t tick = uint32_t(bar * 8 + i) * eighth;
      // In the first tune step 4 gives key 60 + 12 + 9 = 81. The note ends 4 ticks early, so a
      // repeated key is released before it sounds again.
      if (step >= 0) Note(events, 0, tick, eighth - 4, t.root + 12 + kPentatonic[step % 8] + (step >= 8 ? 12 : 0), 96);
      // The bass plays on every beat and rises a fifth on every second one: in bar 2 of the first
      // tune it alternates between 60 - 12 + 5 = 53 and 60.
      if (i % 2 == 0) Note(events, 1, tick, eighth * 2 - 6, t.root - 12 + shift + (i % 4 == 2 ? 7 : 0), 84);
      // Channel index 9 is the General MIDI drum channel, where the keys choose bass drum, snare
      // and closed hi-hat.
      Note(events, 9, tick, eighth / 2, i % 4 == 0 ? 36 : i % 4 == 2 ? 38 : 42, i % 2 == 0 ? 90 : 60);
    }
  }
  // The sort must be stable: the instrument choices at tick 0 were added first and have to stay
  // ahead of the first notes.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
  std::string track;
  // Tempo: microseconds per beat.
  const uint32_t usPerBeat = 60000000u / uint32_t(t.bpm);
  // The length is given because the bytes start with a zero, which would end a plain C string.
  track += std::string("\x00\xFF\x51\x03", 4);
  track.push_back(char(usPerBeat >> 16));
  track.push_back(char(usPerBeat >> 8));
  track.push_back(char(usPerBeat));
  uint32_t last = 0;
  for (const Event& e : events) {
    PutVarLen(track, e.tick - last);
    last = e.tick;
    track.push_back(char(e.status));
    track.push_back(char(e.a));
    if ((e.status & 0xE0) != 0xC0) track.push_back(char(e.b));  // programme changes carry one byte
  }
  track += std::string("\x00\xFF\x2F\x00", 4);
  std::string out = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01", 12);
  out.push_back(char(kTicksPerBeat >> 8));
  out.push_back(char(kTicksPerBeat & 0xFF));
  out += "MTrk";
  // MIDI lengths are big-endian, and this one is known only once the track is complete.
  for (int i = 3; i >= 0; --i) out.push_back(char(track.size() >> (8 * i)));
  return out + track;
}

std::string EncodeMp3(const std::vector<float>& samples) {
  lame_global_flags* lame = lame_init();
  if (lame == nullptr) return {};
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, kSampleRate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  lame_set_quality(lame, 5);
  std::string out;
  if (lame_init_params(lame) >= 0) {
    std::vector<short> pcm(samples.size());
    // Scaling by 32000 after the clamp keeps every value inside the 16-bit range.
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = short(std::clamp(samples[i], -1.0f, 1.0f) * 32000);
    // This is LAME's documented worst case of 1.25 bytes per sample plus 7200.
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), buffer.data(), int(buffer.size()));
    if (n >= 0) {
      out.assign(reinterpret_cast<char*>(buffer.data()), size_t(n));
      // The flush reuses the buffer, so the first part has to be copied out before it.
      n = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
      if (n >= 0) out.append(reinterpret_cast<char*>(buffer.data()), size_t(n));
      else out.clear();
    }
  }
  lame_close(lame);
  return out;
}
