#pragma once
// The frames of a GIF as the image library's decoder will meet them, checked
// before it does: each frame's size against the picture cap, and each frame's
// compressed codes against what a well-formed stream can hold. The library
// follows a broken code stream's table without bound and writes past its own
// memory, and once a frame has its pixels it reads on from the data block it
// stopped in, so a frame can hide in the unread rest of the data.

#include <string_view>

namespace platform {

// False when a frame the decoder would read is larger than the cap, has no
// pixels, has a code size or codes no encoder writes, or leaves block bytes
// unread for the decoder to take as blocks.
bool GifFramesAcceptable(std::string_view bytes);

}  // namespace platform
