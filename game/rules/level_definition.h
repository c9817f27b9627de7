#pragma once
// A level of the rules as data: its title, mode, length and target, and how
// many objects of each kind and category a round starts with.

#include <cstdint>
#include <span>

#include "game/mineral_catalogue.h"

// Kinds first to last: how many a round starts with at least, and at most.
struct KindRule {
  int32_t first;
  int32_t last;
  int32_t forced;
  int32_t maximum;
};

struct CategoryRule {
  MineralCategory category;
  int32_t maximum;
};

// What a level sets; kinds and categories it does not name keep no object.
struct LevelDefinition {
  const char* title;
  int32_t mode;           // 0 standard, 1 special, 2 the UFO level
  int32_t roundLengthMs;  // 0: the target row's
  int32_t targetScore;    // 0: the target row's
  std::span<const KindRule> kinds;
  std::span<const CategoryRule> categories;
  bool special;  // the next level is a standard one
  int32_t dynamite;
};
