/*
 * The shorter calls end in the overload taking a library, which looks up the sound's bytes and
 * tests only SND_NOSTOP; the other flags have no effect there.
 */
#include "client/program_sounds.h"

#include "engine/sound/sound_library.h"

bool PlaySoundResourceFlags(const SoundLibrary& library, int id, uint32_t flags) {
  const std::optional<std::string> bytes = library.FindProgramSound(id, "sound");
  return bytes && library.Audio().PlaySoundMemory(*bytes, (flags & SND_NOSTOP) != 0);
}

bool PlaySoundResourceFlags(int id, uint32_t flags) {
  return PlaySoundResourceFlags(GetSoundLibrary(), id, flags);
}

void PlaySoundResource(int id) {
  PlaySoundResourceFlags(id, SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOSTOP);
}
