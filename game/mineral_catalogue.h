#pragma once
// The game's two constant tables: every kind of field object, and the
// standard levels' targets. One copy serves the scene, the hook and the rules.

#include <cstddef>
#include <cstdint>

enum class MineralCategory : int32_t {
  Gold = 0,
  Stone = 1,
  Tnt = 2,
  Gem = 3,
  Item = 4,
  Animal = 5,
  Decoration = 6,
  Boss = 7,
};

struct MineralKind {
  int32_t Picture;  // the object's picture is "Obj矿物%02d" of this number
  MineralCategory Category;
  int32_t Radius;   // hit radius in pixels
  int32_t Reserved12;
  double Pull;      // the rules' pull speed is this x 20
  int32_t KindScore;
  int32_t Reserved28;
  double BandWeights[3];  // placement weight of each depth band, summing to 1.0
};

static_assert(sizeof(MineralKind) == 56);
static_assert(offsetof(MineralKind, Picture) == 0);
static_assert(offsetof(MineralKind, Category) == 4);
static_assert(offsetof(MineralKind, Radius) == 8);
static_assert(offsetof(MineralKind, Reserved12) == 12);
static_assert(offsetof(MineralKind, Pull) == 16);
static_assert(offsetof(MineralKind, KindScore) == 24);
static_assert(offsetof(MineralKind, Reserved28) == 28);
static_assert(offsetof(MineralKind, BandWeights) == 32);

inline constexpr int32_t kMineralKindCount = 38;

// A catalogue index, as a FieldObject's Kind or a kind on the hook.
constexpr bool IsMineralKind(int32_t kind) { return kind >= 0 && kind < kMineralKindCount; }
// The same, or -1 for "none" (a free slot, an empty hook).
constexpr bool IsMineralKindOrNone(int32_t kind) { return kind == -1 || IsMineralKind(kind); }

// Indexed by kind. Rows 34 and 35 carry pictures 69 and 68: that crossed order
// is what the picture files expect.
extern const MineralKind MineralCatalogue[kMineralKindCount];

struct LevelTarget {
  int32_t TargetScore;
  int32_t Minutes;
};

// The standard levels the rules draw from.
inline constexpr LevelTarget LevelTargetTable[7] = {
    {5000, 6}, {6000, 6}, {8000, 6}, {10000, 6}, {10000, 5}, {10000, 4}, {10000, 3},
};
