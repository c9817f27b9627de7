#pragma once
// The background music as standard MIDI files, and MP3 for the loose effect file.

#include <string>
#include <vector>

// A looping tune for scene `tune` (0 day, 1 dusk, 2 the boss level): a format-0
// MIDI file with melody, bass and drums.
std::string ComposeMidi(int tune);
// Mono samples at the synth's rate as an MP3 file; empty when the encoder fails.
std::string EncodeMp3(const std::vector<float>& samples);
