#pragma once
// Music on the mixer's one music stream, for the SDL audio library. The
// device must be open.

#include <memory>

#include "platform/audio_library.h"

namespace platform {

std::unique_ptr<AudioMusic> OpenSdlMusic(const NativePath& path);

}  // namespace platform
