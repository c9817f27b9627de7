#pragma once
// Button sounds through the world's sound player: program sounds by id
// (e.g. 29010 press, 29011 hover) and sound files by name. A world without
// the engine's sound player plays nothing.

class EngineCore;
class TypedValue;

// Nothing for id 0.
void PlayButtonSystemSound(EngineCore* world, int id);
// An unset value or an integer 0 plays nothing; another integer is a program
// sound id; any other text is a sound file name.
void PlayButtonSound(EngineCore* world, const TypedValue& sound);
