/*
 * Advances timed actions one step per call, with progress kept in the action's words or in the
 * entity itself, so nothing is held here between calls. Moving, fading and resizing first test
 * whether the goal is reached; otherwise they take one step, held at the goal, and return 0, so
 * the end is reported by a later call. Callbacks that work on a target finish at once when it is
 * null.
 */
#include "engine/core/apply_steps.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/engine_core.h"
#include "engine/core/entity.h"

namespace {

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int32_t Clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

int ApplyMoveStep(Entity* target, ActionRecord& a, EngineCore&, uint32_t) {
  if (target == nullptr) return 1;
  int x = target->GetX();
  int y = target->GetY();
  int tx = a.targetX;
  int ty = a.targetY;
  if (x == tx && y == ty) return 1;
  // Word 2 counts hundredths of a pixel, so 1000 gives s = 10. From (0,0) to (30,40) the distance
  // d is 50, and the step lands on (6,8).
  int s = a.Word(2) / 100;
  int nx = tx;
  int ny = ty;
  if (y == ty && s < std::abs(tx - x)) {
    nx = x + s * Sign(tx - x);
  } else if (x == tx) {
    if (s < std::abs(ty - y)) {
      nx = x;
      ny = y + s * Sign(ty - y);
    }
  } else {
    double dx = tx - x;
    double dy = ty - y;
    int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    if (s < d) {
      nx = x + static_cast<int>(std::round(s * dx / d));
      ny = y + static_cast<int>(std::round(s * dy / d));
    }
  }
  target->MoveTo(nx, ny);
  target->Refresh();

  int64_t speed = a.Word(2);
  if (a.Word(4) != 0) speed += a.Word(4);
  // Linear acceleration goes in before growth: speed 1000 with word 4 = 50 and word 5 = 100
  // becomes 1050, then 1100 * 1050 / 1000 = 1155. The sum is 64 bits wide so that it cannot
  // overflow before Clamp32 stores it.
  if (a.Word(5) != 0) speed = (int64_t{a.Word(5)} + 1000) * speed / 1000;
  int32_t cap = a.Word(3);
  if (cap != 0 && std::llabs(speed) > std::llabs(int64_t{cap})) speed = int64_t{cap} * (speed > 0 ? 1 : -1);
  a.Word(2) = Clamp32(speed);
  return 0;  // arrival is noticed at the next due step
}

int ApplyWait(Entity*, ActionRecord& a, EngineCore&, uint32_t now) {
  if (a.Word(1) == 0) {
    a.Word(1) = 1;
    a.Word(2) = static_cast<int32_t>(now);
  }
  // Unsigned subtraction keeps the wait right when the clock wraps: start 0xFFFFFFF0 and now 0x10
  // give 32 ms.
  return now - static_cast<uint32_t>(a.Word(2)) >= static_cast<uint32_t>(a.value) ? 1 : 0;
}

int ApplyPostMessage(Entity*, ActionRecord& a, EngineCore& world, uint32_t) {
  if (a.value == 0) return 1;
  --a.value;
  // The same block goes out again with the final message, which hands it over.
  world.DispatchMessage({a.completion.code, a.completion.data.Borrow(), a.completion.target}, 0);
  return 0;
}

int ApplySetVisible(Entity* target, ActionRecord& a, EngineCore&, uint32_t) {
  if (target == nullptr) return 1;
  if (a.Word(2) != 0) {
    target->Show();
  } else {
    target->Hide();
  }
  target->Refresh();
  return 1;
}

int ApplyFadeStep(Entity* target, ActionRecord& a, EngineCore&, uint32_t) {
  if (target == nullptr) return 1;
  double alpha = target->GetAlpha();
  double to = a.Word(3) / 100.0;
  double step = a.Word(2) / 100.0;
  // A step of 0 jumps straight to the target alpha. With alpha 1.0, step -30 and target 50, the
  // calls set 0.7, then 0.5, and the third one finishes.
  if (step == 0.0 || (step < 0.0 && alpha <= to) || (step > 0.0 && alpha >= to)) {
    target->SetAlpha(to);
    target->Refresh();
    return 1;
  }
  double next = alpha + step;
  if ((step > 0.0 && next > to) || (step < 0.0 && next < to)) next = to;
  target->SetAlpha(next);
  target->Refresh();
  return 0;
}

int ApplyResizeStep(Entity* target, ActionRecord& a, EngineCore&, uint32_t) {
  if (target == nullptr) return 1;
  int tw = a.Word(2);
  int th = a.Word(3);
  int ws = a.Word(4);
  int hs = a.Word(5);
  if (target->GetWidth() == tw && target->GetHeight() == th) return 1;
  int w = target->GetWidth() + ws;
  // An overshoot is cut back to the target: width 90 with step 20 and target 100 gives 110, so 100
  // is set.
  if ((ws <= 0 && w < tw) || (ws > 0 && w > tw)) w = tw;
  int h = target->GetHeight() + hs;
  if ((hs <= 0 && h < th) || (hs > 0 && h > th)) h = th;
  target->SetSize(w, h);
  target->Refresh();
  return 0;
}

bool SetSoundName(ActionRecord& a, const char* name) {
  size_t n = std::strlen(name);
  if (n > kMaxSoundName) return false;
  static_assert(sizeof(a.words) - sizeof(a.words[0]) > kMaxSoundName);
  // n + 1 bytes also copy the terminating zero, which is why the assertion above asks for more
  // than kMaxSoundName bytes behind the first word.
  std::memcpy(reinterpret_cast<char*>(&a.words[1]), name, n + 1);
  return true;
}

const char* GetSoundName(const ActionRecord& a) { return reinterpret_cast<const char*>(&a.words[1]); }

int ApplyPlaySound(Entity*, ActionRecord& a, EngineCore& world, uint32_t) {
  if (EffectPlayer* player = world.GetSoundPlayer()) player->PlayEffectFile(GetSoundName(a));
  return 1;
}

int ApplyFinishAtOnce(Entity*, ActionRecord&, EngineCore&, uint32_t) { return 1; }
