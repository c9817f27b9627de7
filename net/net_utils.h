#pragma once
// Plain helpers of the network library that other layers use too.

#include <string>

// The folder of the program file (native path, no trailing separator).
std::string GetModuleDirectory();
// `dir` and `name` with exactly one separator between them.
std::string JoinPath(const std::string& dir, const std::string& name);
