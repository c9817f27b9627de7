#pragma once
// The game's pictures made in code for headless tests: plain boxes of a
// colour of their own with a darker edge, and digit strips whose ten digits
// can be read.

#include <cstdint>
#include <string>

// Registers "<name>.imge" with `frames` frames of width x height.
uint32_t RegisterGamePicture(const std::string& name, int width, int height, int frames = 1);
// Every picture the game loads by name, at a plausible size.
void RegisterGamePictures();
// The program's own picture resource res\<number>.png in the program folder:
// an RGB box of one colour with a darker edge.
void WriteProgramPicture(int number, int width, int height);
