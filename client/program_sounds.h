#pragma once
// The client's own sounds: program sound resources played by id through the
// one-at-a-time sound route.

#include <cstdint>

class SoundLibrary;

enum ProgramSoundId : int {
  kSoundButtonPress = 29010,
  kSoundButtonHover = 29011,
  kSoundPlayerCalled = 29012,  // the own user was called
  kSoundCallPlayer = 29013,
  kSoundBoxShown = 29014,
  kSoundRequestPopup = 29015,
};

// The flags callers pass, with the values they have always had. Every sound
// of the route plays asynchronously, so SND_ASYNC changes nothing.
constexpr uint32_t SND_ASYNC = 0x0001;
constexpr uint32_t SND_NODEFAULT = 0x0002;
constexpr uint32_t SND_MEMORY = 0x0004;
constexpr uint32_t SND_NOSTOP = 0x0010;

// Plays the resource unless a sound of the route is still playing.
void PlaySoundResource(int id);
// False when there is no such resource or it does not play (with SND_NOSTOP:
// also while another sound of the route plays).
bool PlaySoundResourceFlags(int id, uint32_t flags);
bool PlaySoundResourceFlags(const SoundLibrary& library, int id, uint32_t flags);
