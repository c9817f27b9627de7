#pragma once
// The desktop's default GUI font and menu font: a CJK sans face at 12 pixels,
// what a Chinese desktop shows at 96 dots per inch.

#include <QFont>

QFont DefaultGuiFont();
QFont MenuFont();
