#pragma once
// Qt mouse and key input in the shape the engine takes it from its host
// window: the mouse-key flags of a mouse message, Windows virtual-key codes,
// and a key message's repeat count and flags word (the high word of its
// lparam: scan code, extended key, context, previous state, transition).

#include <cstdint>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace platform {

enum MouseKeyFlags : uint32_t {
  MK_LBUTTON = 0x0001,
  MK_RBUTTON = 0x0002,
  MK_SHIFT = 0x0004,
  MK_CONTROL = 0x0008,
  MK_MBUTTON = 0x0010,
};

enum KeyMessageFlags : uint32_t {
  KF_EXTENDED = 0x0100,
  KF_ALTDOWN = 0x2000,
  KF_REPEAT = 0x4000,  // the key was down before this message
  KF_UP = 0x8000,
};

// The buttons held and the Shift and Control keys, as after the event.
uint32_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// The virtual-key code of a Qt key; keypad keys (with the keypad modifier)
// have their own codes. 0 for a key without one.
uint32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// Whether the key is one of the keyboard's extended keys (arrows, the
// editing block, the right-hand Control and Alt, keypad Enter and '/').
bool IsExtendedKey(int qtKey, Qt::KeyboardModifiers modifiers);

struct KeyInput {
  uint32_t key = 0;     // virtual-key code, 0 when the key has none
  uint32_t repeat = 1;  // Qt reports each repeat on its own
  uint32_t flags = 0;   // KeyMessageFlags
};

KeyInput TranslateKey(const QKeyEvent& event);

// One notch is 120, up (away from the user) positive.
int WheelDelta(const QWheelEvent& event);

}  // namespace platform
