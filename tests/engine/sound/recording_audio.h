/*
 * Replaces the platform's audio library in the sound and button tests. The library and the musics
 * it opens write into one list of strings, so a test sees sample, simple and music calls in their
 * true order. A test steers the outcome through the public fields, which are read at the time of
 * each call and may be changed halfway through.
 */
#pragma once
// An audio library that writes down every call it gets, loads the samples it
// is told to and answers music mode queries as told.

#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "platform/audio_library.h"

namespace sound_test {

class RecordingAudio : public platform::AudioLibrary {
 public:
  std::vector<std::string> calls;
  bool canStart = true;
  std::set<std::string> missing;  // files and memory blocks that do not load
  bool musicStopped = false;      // what every open music answers

  // Empties the list as well, so a check covers the calls since the previous Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  bool Start() override {
    calls.push_back("start");
    // A failed start leaves samples unloadable, just as Stop does.
    started_ = canStart;
    return canStart;
  }
  void Stop() override {
    calls.push_back("stop");
    started_ = false;
  }
  platform::AudioSample LoadSampleFile(const platform::NativePath& path, int maxPlaybacks) override {
    calls.push_back("load file " + path.str() + " max " + std::to_string(maxPlaybacks));
    return Load(path.str());
  }
  platform::AudioSample LoadSampleMemory(std::string_view bytes, int maxPlaybacks) override {
    calls.push_back("load memory " + std::string(bytes) + " max " + std::to_string(maxPlaybacks));
    return Load(std::string(bytes));
  }
  int PlaySample(platform::AudioSample sample, int volume) override {
    calls.push_back("play " + std::to_string(sample) + " volume " + std::to_string(volume));
    // The result is the same for any sample, so playing never fails here.
    return 1;
  }
  std::unique_ptr<platform::AudioMusic> OpenMusic(const platform::NativePath& path) override {
    calls.push_back("music open " + path.str());
    // The attempt is recorded before it fails, and no music object exists afterwards to record a
    // close.
    if (missing.count(path.str())) return nullptr;
    return std::make_unique<Music>(*this);
  }
  bool PlaySoundFile(const platform::NativePath& path, bool noStop) override {
    calls.push_back("simple file " + path.str() + (noStop ? " nostop" : ""));
    return !missing.count(path.str());
  }
  // Does not look at missing, unlike the file variant.
  bool PlaySoundMemory(std::string_view bytes, bool noStop) override {
    calls.push_back("simple memory " + std::string(bytes) + (noStop ? " nostop" : ""));
    return true;
  }

 private:
  class Music : public platform::AudioMusic {
   public:
    explicit Music(RecordingAudio& audio) : audio_(audio) {}
    // Closing has no call of its own: it shows when the owner drops the music.
    ~Music() override { audio_.calls.push_back("music close"); }
    bool Play() override {
      audio_.calls.push_back("music play");
      return true;
    }
    bool Rewind() override {
      audio_.calls.push_back("music rewind");
      return true;
    }
    bool IsStopped() override {
      audio_.calls.push_back("music mode");
      return audio_.musicStopped;
    }

   private:
    // The recorder must outlive its musics, since their destructor still writes to it.
    RecordingAudio& audio_;
  };

  platform::AudioSample Load(const std::string& what) {
    // 0 stands for a sample that did not load, and a failed load uses up no number.
    if (!started_ || missing.count(what)) return 0;
    return ++lastSample_;
  }

  bool started_ = false;
  // Stop does not reset it, so a sample loaded after a restart gets a new number.
  platform::AudioSample lastSample_ = 0;
};

}  // namespace sound_test
