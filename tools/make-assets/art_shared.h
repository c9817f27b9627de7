#pragma once
// Drawings that several art files share.

#include <cairo.h>

#include <string_view>

#include "tools/make-assets/paint.h"

// An item's icon. kind: dynamite, strength, stonebook, clover, polish, lucky, freeze, scissors.
void DrawItem(cairo_t* cr, std::string_view kind, double w, double h, int frame);
// A button's face in one of its four frames (normal, hover, pressed, disabled).
void DrawButtonFace(cairo_t* cr, double w, double h, int frame, Rgb base);
