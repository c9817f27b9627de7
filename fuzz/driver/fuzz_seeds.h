#pragma once
// The inputs a fuzz target starts from, made with the program's own writers.
// Each target defines it once; the mutation loop runs them and mutates them.
#include <string>
#include <vector>

std::vector<std::string> FuzzSeeds();
