#pragma once
// The program's sound output: short effects held as samples that several
// playbacks can share, one piece of music at a time, and the simple route
// that plays one sound file or block at a time. The engine's sound player
// talks to this interface, so its decisions can be tested with a recording
// stand-in; GetAudioLibrary gives the real one.
//
// When no sound device can be opened, the library does not start and every
// call fails quietly: the program runs silently. UI thread only.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/path.h"

namespace platform {

// A loaded sample; 0 is none.
using AudioSample = uint32_t;

// An open music file.
class AudioMusic {
 public:
  virtual ~AudioMusic() = default;
  // Starts it from the beginning unless it is playing already; any other
  // music stops.
  virtual bool Play() = 0;
  // Stops it, so that the next Play starts at the beginning.
  virtual bool Rewind() = 0;
  // Not playing: never started, rewound, or played to its end.
  virtual bool IsStopped() = 0;
};

class AudioLibrary {
 public:
  virtual ~AudioLibrary() = default;

  // --- samples: only between Start and Stop ---
  // Opens the sound device for samples; false when there is none.
  virtual bool Start() = 0;
  // Stops every sample's playbacks and frees every sample.
  virtual void Stop() = 0;
  // WAVE, Ogg Vorbis or MP3. At most `maxPlaybacks` playbacks of the sample
  // sound at once; one more takes over the one that started first.
  virtual AudioSample LoadSampleFile(const NativePath& path, int maxPlaybacks) = 0;
  virtual AudioSample LoadSampleMemory(std::string_view bytes, int maxPlaybacks) = 0;
  // Volume 0 to 100. Returns the playback's channel, or -1.
  virtual int PlaySample(AudioSample sample, int volume) = 0;

  // --- music (also without Start): MIDI, Ogg Vorbis, MP3, WAVE ---
  // Null when the file cannot be opened.
  virtual std::unique_ptr<AudioMusic> OpenMusic(const NativePath& path) = 0;

  // --- the simple route (also without Start): one sound at a time ---
  // With `noStop`, a sound of this route that is still playing is left alone
  // and the call fails; without it, that sound is cut off.
  virtual bool PlaySoundFile(const NativePath& path, bool noStop) = 0;
  virtual bool PlaySoundMemory(std::string_view bytes, bool noStop) = 0;
};

// The process's library on the system's sound device.
AudioLibrary& GetAudioLibrary();

}  // namespace platform
