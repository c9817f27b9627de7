#pragma once
// Short synthesized effects: mono 16-bit PCM at 22050 Hz, as WAV files.

#include <string>
#include <vector>

inline constexpr int kSampleRate = 22050;

// The samples of a recipe ("click", "coin:880", "beep:660:0.15", ...); empty
// for an unknown recipe.
std::vector<float> Synthesize(const std::vector<std::string>& recipe);
// A RIFF WAVE file of the samples (clipped to -1 .. 1).
std::string EncodeWav(const std::vector<float>& samples);
