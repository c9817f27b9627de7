#pragma once
// Reads what the engine log appended during a test: the log of the fake
// clock's day in the program folder.

#include <fstream>
#include <iterator>
#include <string>

#include "platform/path.h"

class LogReader {
 public:
  LogReader() : start_(Read().size()) {}
  std::string Appended() const {
    std::string all = Read();
    return all.size() >= start_ ? all.substr(start_) : all;
  }

 private:
  static std::string Read() {
    std::ifstream in(platform::NativeProgramDir().str() + "Game20240305.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t start_;
};
