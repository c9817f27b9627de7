#pragma once
// Changes to an entity that reach the screen at once: the screen keeps its
// own copy of each sprite, which an entity's Refresh brings up to date.

#include "engine/core/entity.h"

inline void ShowNow(Entity& e) {
  e.Show();
  e.Refresh();
}

inline void HideNow(Entity& e) {
  e.Hide();
  e.Refresh();
}

inline void MoveNow(Entity& e, int x, int y) {
  e.MoveTo(x, y);
  e.Refresh();
}
