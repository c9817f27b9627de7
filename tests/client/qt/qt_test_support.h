#pragma once
// One QApplication for the whole test program, and the screenshots a person
// looks at.

#include <QApplication>

#include <functional>
#include <QImage>
#include <QString>

// Made on first use and kept until the process ends.
QApplication& TestApp();

// Saves the picture as <name>.png into $HG_TEST_OUTPUT (nothing when unset).
void SaveShot(const QImage& image, const char* name);

// The pixel's colour as a COLORREF (0x00BBGGRR).
unsigned PixelColorRef(const QImage& image, int x, int y);

// Runs the Qt loop (deferred deletes too) until `done` or the time is up.
void RunUntil(const std::function<bool()>& done, int timeoutMs);
