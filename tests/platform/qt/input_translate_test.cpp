/*
 * Checks the translation of Qt key and mouse input into Windows-style virtual key codes and flag
 * bits. Key codes are compared with a table of Qt key, modifiers and expected code. Key events are
 * built by hand and passed straight to the translator, so no window or event loop is involved, and
 * mouse flags are computed from button and modifier sets alone.
 */
#include "platform/qt/input_translate.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "tests/platform/qt/offscreen_app.h"

namespace {

// Key events name their keyboard, which needs the application.
using InputTranslate = qt_test::OffscreenAppTest;

using platform::TranslateKey;
using platform::VirtualKeyOf;

// The modifiers decide where Qt uses one key value for two places: Key_Asterisk is 0x6A with the
// keypad modifier but '8' with Shift. A shifted symbol maps to the code of the key it is typed on,
// so Key_Colon and Key_Semicolon both give 0xBA. A key without a mapping gives 0.
TEST_F(InputTranslate, QtKeysBecomeVirtualKeyCodes) {
  const struct {
    int qt;
    Qt::KeyboardModifiers modifiers;
    uint32_t vk;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, 0x41},          {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
      {Qt::Key_0, Qt::NoModifier, 0x30},          {Qt::Key_9, Qt::NoModifier, 0x39},
      {Qt::Key_Exclam, Qt::ShiftModifier, '1'},   {Qt::Key_ParenRight, Qt::ShiftModifier, '0'},
      {Qt::Key_F1, Qt::NoModifier, 0x70},         {Qt::Key_F12, Qt::NoModifier, 0x7B},
      {Qt::Key_Return, Qt::NoModifier, 0x0D},     {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
      {Qt::Key_Escape, Qt::NoModifier, 0x1B},     {Qt::Key_Space, Qt::NoModifier, 0x20},
      {Qt::Key_Backspace, Qt::NoModifier, 0x08},  {Qt::Key_Tab, Qt::NoModifier, 0x09},
      {Qt::Key_Left, Qt::NoModifier, 0x25},       {Qt::Key_Up, Qt::NoModifier, 0x26},
      {Qt::Key_Right, Qt::NoModifier, 0x27},      {Qt::Key_Down, Qt::NoModifier, 0x28},
      {Qt::Key_PageUp, Qt::NoModifier, 0x21},     {Qt::Key_Delete, Qt::NoModifier, 0x2E},
      {Qt::Key_Shift, Qt::ShiftModifier, 0x10},   {Qt::Key_Control, Qt::ControlModifier, 0x11},
      {Qt::Key_Alt, Qt::AltModifier, 0x12},       {Qt::Key_5, Qt::KeypadModifier, 0x65},
      {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A}, {Qt::Key_Asterisk, Qt::ShiftModifier, '8'},
      {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},  {Qt::Key_Minus, Qt::NoModifier, 0xBD},
      {Qt::Key_Semicolon, Qt::NoModifier, 0xBA},  {Qt::Key_Colon, Qt::ShiftModifier, 0xBA},
      {Qt::Key_Slash, Qt::NoModifier, 0xBF},      {Qt::Key_Slash, Qt::KeypadModifier, 0x6F},
      {Qt::Key_BracketLeft, Qt::NoModifier, 0xDB}, {Qt::Key_Apostrophe, Qt::NoModifier, 0xDE},
      {Qt::Key_Eacute, Qt::NoModifier, 0},        {Qt::Key_unknown, Qt::NoModifier, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(c.qt, c.modifiers), c.vk) << std::hex << c.qt;
}

TEST_F(InputTranslate, KeyFlagsTellRepeatsReleasesAndExtendedKeys) {
  QKeyEvent first(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  // The last argument marks the event as an auto-repeat.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(), true);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  // Home counts as an extended key, and Alt held adds a second bit.
  QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Home, Qt::AltModifier);
  EXPECT_EQ(TranslateKey(first).flags, 0u);
  EXPECT_EQ(TranslateKey(first).repeat, 1u);
  EXPECT_EQ(TranslateKey(repeat).flags, platform::KF_REPEAT);
  // A release reports the key as previously down, so it has the repeat bit too, even though Qt did
  // not mark it as an auto-repeat.
  EXPECT_EQ(TranslateKey(release).flags, platform::KF_REPEAT | platform::KF_UP);
  EXPECT_EQ(TranslateKey(arrow).key, 0x24u);
  EXPECT_EQ(TranslateKey(arrow).flags, platform::KF_EXTENDED | platform::KF_ALTDOWN);
}

TEST_F(InputTranslate, MouseFlagsNameTheHeldButtonsAndKeys) {
  EXPECT_EQ(platform::MouseFlags(Qt::NoButton, Qt::NoModifier), 0u);
  EXPECT_EQ(platform::MouseFlags(Qt::LeftButton | Qt::MiddleButton, Qt::ShiftModifier),
            platform::MK_LBUTTON | platform::MK_MBUTTON | platform::MK_SHIFT);
  // Alt adds no bit of its own here.
  EXPECT_EQ(platform::MouseFlags(Qt::RightButton, Qt::ControlModifier | Qt::AltModifier),
            platform::MK_RBUTTON | platform::MK_CONTROL);
}

}  // namespace
