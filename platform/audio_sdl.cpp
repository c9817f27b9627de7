// The audio library on SDL2_mixer: samples are mixer chunks played on the
// mixer's channels, channel 0 is kept for the simple route, music goes to the
// mixer's music stream (MIDI through fluidsynth). Channels are always chosen
// here, never by the mixer, so that each sample knows its playbacks.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <map>

#include "platform/audio_library.h"
#include "platform/audio_sdl_music.h"

namespace platform {
namespace {

constexpr int kChannelCount = 16;
constexpr int kSimpleChannel = 0;
constexpr char kSoundFonts[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The stream is closed here, not by the mixer: some of its failure paths
// leave a stream it was told to close open. The chunk keeps its own copy.
Mix_Chunk* LoadChunk(SDL_RWops* stream) {
  if (!stream) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
  SDL_RWclose(stream);
  return chunk;
}

Mix_Chunk* LoadChunkFile(const NativePath& path) { return LoadChunk(SDL_RWFromFile(path.c_str(), "rb")); }

Mix_Chunk* LoadChunkMemory(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > INT_MAX) return nullptr;
  return LoadChunk(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

class SdlAudioLibrary : public AudioLibrary {
 public:
  SdlAudioLibrary() = default;
  ~SdlAudioLibrary() override {
    if (!deviceOpen_) return;
    Stop();
    if (simpleChunk_) Mix_FreeChunk(simpleChunk_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudioLibrary(const SdlAudioLibrary&) = delete;
  SdlAudioLibrary& operator=(const SdlAudioLibrary&) = delete;

  bool Start() override {
    started_ = OpenDevice();
    return started_;
  }

  void Stop() override {
    for (auto& entry : samples_) Mix_FreeChunk(entry.second.chunk);  // halts its channels first
    samples_.clear();
    started_ = false;
  }

  AudioSample LoadSampleFile(const NativePath& path, int maxPlaybacks) override {
    return started_ ? AddSample(LoadChunkFile(path), maxPlaybacks) : 0;
  }

  AudioSample LoadSampleMemory(std::string_view bytes, int maxPlaybacks) override {
    return started_ ? AddSample(LoadChunkMemory(bytes), maxPlaybacks) : 0;
  }

  int PlaySample(AudioSample sample, int volume) override {
    auto it = samples_.find(sample);
    if (it == samples_.end()) return -1;
    Sample& s = it->second;
    // Playbacks that ended free their place; a channel that plays another
    // chunk now was handed on after this sample's playback there ended.
    std::erase_if(s.channels, [&](int ch) { return !Mix_Playing(ch) || Mix_GetChunk(ch) != s.chunk; });
    int channel;
    if (static_cast<int>(s.channels.size()) >= s.maxPlaybacks) {
      channel = s.channels.front();
      s.channels.pop_front();
      Mix_HaltChannel(channel);
    } else {
      channel = FreeChannel();
      if (channel < 0) return -1;
    }
    Mix_Volume(channel, std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100);
    if (Mix_PlayChannel(channel, s.chunk, 0) < 0) return -1;
    s.channels.push_back(channel);
    return channel;
  }

  std::unique_ptr<AudioMusic> OpenMusic(const NativePath& path) override {
    return OpenDevice() ? OpenSdlMusic(path) : nullptr;
  }

  bool PlaySoundFile(const NativePath& path, bool noStop) override {
    if (!ReadyForSimpleSound(noStop)) return false;
    return PlaySimple(LoadChunkFile(path));
  }

  bool PlaySoundMemory(std::string_view bytes, bool noStop) override {
    if (!ReadyForSimpleSound(noStop)) return false;
    return PlaySimple(LoadChunkMemory(bytes));
  }

 private:
  struct Sample {
    Mix_Chunk* chunk;
    int maxPlaybacks;
    std::deque<int> channels;  // its playbacks, the oldest first
  };

  // One attempt per process: a machine without a sound device stays silent
  // instead of probing for one at every effect.
  bool OpenDevice() {
    if (deviceOpen_ || deviceFailed_) return deviceOpen_;
    deviceFailed_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MID);  // a missing decoder fails at its loads
    if (!std::getenv("SDL_SOUNDFONTS")) Mix_SetSoundFonts(kSoundFonts);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kChannelCount);
    deviceOpen_ = true;
    deviceFailed_ = false;
    return true;
  }

  AudioSample AddSample(Mix_Chunk* chunk, int maxPlaybacks) {
    if (!chunk) return 0;
    AudioSample id = nextSample_++;
    samples_.emplace(id, Sample{chunk, std::max(maxPlaybacks, 1), {}});
    return id;
  }

  static int FreeChannel() {
    for (int ch = kSimpleChannel + 1; ch < kChannelCount; ++ch) {
      if (!Mix_Playing(ch)) return ch;
    }
    return -1;
  }

  bool ReadyForSimpleSound(bool noStop) {
    return OpenDevice() && !(noStop && Mix_Playing(kSimpleChannel));
  }

  bool PlaySimple(Mix_Chunk* chunk) {
    if (!chunk) return false;
    Mix_HaltChannel(kSimpleChannel);
    if (simpleChunk_) Mix_FreeChunk(simpleChunk_);
    simpleChunk_ = chunk;
    Mix_Volume(kSimpleChannel, MIX_MAX_VOLUME);
    return Mix_PlayChannel(kSimpleChannel, chunk, 0) >= 0;
  }

  bool deviceOpen_ = false;
  bool deviceFailed_ = false;
  bool started_ = false;
  std::map<AudioSample, Sample> samples_;
  AudioSample nextSample_ = 1;
  Mix_Chunk* simpleChunk_ = nullptr;
};

}  // namespace

AudioLibrary& GetAudioLibrary() {
  static SdlAudioLibrary library;
  return library;
}

}  // namespace platform
