/*
 * Turns Qt mouse, key and wheel events into Windows-style values without keeping any state.
 * TranslateKey combines VirtualKeyOf and IsExtendedKey with the event's own type, Alt state and
 * auto-repeat. Both helpers look at the keypad modifier first, since the same Qt key means another
 * code or flag on the keypad.
 */
#include "platform/qt/input_translate.h"

#include <utility>

namespace platform {

namespace {

// Keys whose code does not follow from a range.
constexpr std::pair<int, uint32_t> kKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},       {Qt::Key_Backtab, 0x09},
    {Qt::Key_Clear, 0x0C},     {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, 0x10},     {Qt::Key_Control, 0x11},   {Qt::Key_Alt, 0x12},
    {Qt::Key_Pause, 0x13},     {Qt::Key_CapsLock, 0x14},  {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},     {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},        {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},
    {Qt::Key_Print, 0x2C},     {Qt::Key_Insert, 0x2D},    {Qt::Key_Delete, 0x2E},
    {Qt::Key_Meta, 0x5B},      {Qt::Key_Menu, 0x5D},      {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
    // The punctuation keys, shifted or not.
    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Colon, 0xBA},     {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},      {Qt::Key_Comma, 0xBC},     {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},     {Qt::Key_Underscore, 0xBD}, {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},   {Qt::Key_Slash, 0xBF},     {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
    // Some layouts report the key itself as Qt::Key_Super_L.
    {Qt::Key_Super_L, 0x5B},   {Qt::Key_Super_R, 0x5C},
};

// Shifted digits report their symbol: the key is still the digit's.
constexpr std::pair<int, uint32_t> kShiftedDigits[] = {
    {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'}, {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'},
};

// Covers just the keypad keys whose codes differ from the main block's. 0 means no special code,
// and VirtualKeyOf then goes on with its common lookup.
uint32_t KeypadKey(int qtKey) {
  // Keypad 7 gives 0x67, where the main block's 7 gives 0x37.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 0x60 + static_cast<uint32_t>(qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk:
      return 0x6A;
    case Qt::Key_Plus:
      return 0x6B;
    case Qt::Key_Minus:
      return 0x6D;
    // The decimal key reports a period or a comma depending on the layout; both are one key.
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return 0x6E;
    case Qt::Key_Slash:
      return 0x6F;
    default:
      return 0;
  }
}

}  // namespace

// The bits add up: the left button held with Shift gives 0x0001 | 0x0004 = 0x0005.
uint32_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  uint32_t flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

uint32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  // Must come before the digit range, which would otherwise take keypad digits as main-block ones.
  // Keypad Enter and the keypad's arrows get 0 from KeypadKey and fall through to kKeys, so Enter
  // is 0x0D on both blocks.
  if (modifiers & Qt::KeypadModifier) {
    if (uint32_t key = KeypadKey(qtKey)) return key;
  }
  // Qt numbers letters and digits by their ASCII codes, which are the virtual-key codes too, so
  // the value passes unchanged. Letters arrive as capitals whether or not Shift is held.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint32_t>(qtKey);  // 'A' to 'Z'
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint32_t>(qtKey);  // '0' to '9'
  // The codes run on without a gap: F1 is 0x70, F5 is 0x74, F24 is 0x87.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
  for (const auto& [qt, vk] : kKeys) {
    if (qt == qtKey) return vk;
  }
  // Shift+1 arrives as Key_Exclam and gives '1', so the press and the release name the same key
  // even if Shift goes up in between.
  for (const auto& [qt, vk] : kShiftedDigits) {
    if (qt == qtKey) return vk;
  }
  return 0;
}

bool IsExtendedKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // On the keypad the rule turns round: an arrow or Home from there, as with Num Lock off, is not
  // extended, while Enter and '/' are. This flag is what tells the two Enter keys apart, as they
  // share a code.
  if (modifiers & Qt::KeypadModifier) return qtKey == Qt::Key_Enter || qtKey == Qt::Key_Slash;
  switch (qtKey) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Print:
    case Qt::Key_NumLock:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Menu:
      return true;
    default:
      return false;
  }
}

// A key without a code still gets its flags, with key left at 0. The repeat count stays 1.
KeyInput TranslateKey(const QKeyEvent& event) {
  KeyInput in;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  in.key = VirtualKeyOf(event.key(), modifiers);
  if (IsExtendedKey(event.key(), modifiers)) in.flags |= KF_EXTENDED;
  if (modifiers & Qt::AltModifier) in.flags |= KF_ALTDOWN;
  // A release implies that the key was down before, so it carries both bits: letting go of the
  // main-block Left arrow gives 0x0100 | 0x4000 | 0x8000 = 0xC100. A first press has neither bit.
  if (event.type() == QEvent::KeyRelease) {
    in.flags |= KF_REPEAT | KF_UP;
  } else if (event.isAutoRepeat()) {
    in.flags |= KF_REPEAT;
  }
  return in;
}

// Only the vertical angle counts; a purely horizontal scroll gives 0.
int WheelDelta(const QWheelEvent& event) { return event.angleDelta().y(); }

}  // namespace platform
