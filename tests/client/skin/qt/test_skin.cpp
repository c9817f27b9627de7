/*
 * Paints a complete small skin and writes it to disk as bitmaps plus a skin.ini that names them.
 * The pictures are grids with four state cells side by side, filled with the colours that
 * ButtonFill, BorderColor and TrackColor also return, so a test can compare a drawn pixel with the
 * same function. The sizes painted here and the sizes written to the ini have to stay in step.
 */
#include "tests/client/skin/qt/test_skin.h"

#include <algorithm>
#include <fstream>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace skin_test {

namespace {

// Saturation and value run from 0 to 255, hue from 0 to 359.
QColor Tint(int hue, int saturation, int value) { return QColor::fromHsv(hue, saturation, value); }

// BMP keeps pixels without loss, so the tests can compare colours exactly.
void Save(const QImage& image, const std::string& path) { image.save(QString::fromStdString(path), "BMP"); }

// A bevelled cell: light top-left, dark bottom-right, the fill inside.
void Bevel(QPainter& p, const QRect& r, const QColor& fill, bool sunken) {
  p.fillRect(r, fill);
  // A sunken cell swaps the two edge colours, which makes it look pressed. The edges are one pixel
  // wide, so the centre keeps the exact fill.
  p.setPen(sunken ? fill.darker(160) : fill.lighter(140));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(sunken ? fill.lighter(140) : fill.darker(160));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

QColor ButtonFill(int state) {
  static const QColor fills[] = {QColor(214, 196, 160), QColor(236, 220, 180), QColor(170, 150, 110),
                                 QColor(190, 190, 190)};
  // A state outside 0 to 3 gets the nearest end's fill instead of reading past the array.
  return fills[std::clamp(state, 0, 3)];
}
QColor BorderColor() { return QColor(92, 60, 30); }
QColor TrackColor() { return QColor(200, 184, 150); }

std::string ProgramPathOf(std::string native) {
  // The parameter is a copy, so the caller's path keeps its slashes.
  std::replace(native.begin(), native.end(), '/', '\\');
  return native;
}

std::string WriteTestSkin(const std::string& folder, const std::string& name, int hue) {
  {
    QImage border(16, 40, QImage::Format_RGB32);
    // Hue 0 stands for the brown skin: the border takes the fixed colour, while the other tinted
    // parts use hue 30.
    border.fill(hue == 0 ? BorderColor() : Tint(hue, 160, 110));
    Save(border, folder + "frame.bmp");
  }
  {
    QImage caption(40, 26, QImage::Format_RGB32);
    QPainter p(&caption);
    // The gradient runs straight down over the caption's 26 pixels.
    QLinearGradient g(0, 0, 0, 26);
    g.setColorAt(0, Tint(hue == 0 ? 30 : hue, 150, 190));
    g.setColorAt(1, Tint(hue == 0 ? 30 : hue, 200, 110));
    p.fillRect(caption.rect(), g);
    Save(caption, folder + "caption.bmp");
  }
  {
    // Five rows (menu, minimise, maximise, restore, close), four states.
    QImage buttons(4 * 20, 5 * 18, QImage::Format_RGB32);
    QPainter p(&buttons);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < 5; ++row) {
      for (int state = 0; state < 4; ++state) {
        // States go across and buttons go down: state 2 of row 4 starts at (40, 72).
        const QRect r(state * 20, row * 18, 20, 18);
        // The close row is red in every skin. The other rows brighten by 25 per state, from 150 to
        // 225, which stays within the 255 a colour value allows.
        const QColor fill = row == 4 ? QColor(170 + state * 20, 60, 40) : Tint(hue == 0 ? 30 : hue, 120, 150 + state * 25);
        Bevel(p, r.adjusted(0, 0, -1, -1), fill, state == 2);
        p.setPen(QPen(Qt::white, 2));
        // Leaves a 7 by 7 box for the symbol: 20 - 6 - 7 across and 18 - 5 - 6 down.
        const QRect g = r.adjusted(6, 5, -7, -6);
        switch (row) {
          case 0: p.drawLine(g.left(), g.center().y(), g.right(), g.center().y());
                  p.drawLine(g.left(), g.top(), g.right(), g.top()); break;
          case 1: p.drawLine(g.bottomLeft(), g.bottomRight()); break;
          case 2: p.drawRect(g); break;
          case 3: p.drawRect(g.adjusted(2, 2, 0, 0)); break;
          default: p.drawLine(g.topLeft(), g.bottomRight()); p.drawLine(g.topRight(), g.bottomLeft()); break;
        }
      }
    }
    Save(buttons, folder + "capbuttons.bmp");
  }
  {
    QImage button(4 * 16, 16, QImage::Format_RGB32);
    QPainter p(&button);
    for (int state = 0; state < 4; ++state) {
      // Only state 2 is sunken, the one a pressed button shows.
      Bevel(p, QRect(state * 16, 0, 16, 16).adjusted(0, 0, -1, -1), ButtonFill(state), state == 2);
    }
    Save(button, folder + "button.bmp");
  }
  {
    QImage track(16, 16, QImage::Format_RGB32);
    track.fill(TrackColor());
    Save(track, folder + "track.bmp");
    QImage thumb(4 * 16, 16, QImage::Format_RGB32);
    QPainter p(&thumb);
    for (int state = 0; state < 4; ++state) {
      // The thumb has no sunken state; its cells differ only in brightness, 170 to 230 in steps of
      // 20.
      Bevel(p, QRect(state * 16, 0, 16, 16).adjusted(0, 0, -1, -1), Tint(hue == 0 ? 30 : hue, 90, 170 + state * 20), false);
    }
    p.end();
    Save(thumb, folder + "thumb.bmp");
    QImage arrows(4 * 16, 4 * 16, QImage::Format_RGB32);
    QPainter a(&arrows);
    for (int row = 0; row < 4; ++row) {
      for (int state = 0; state < 4; ++state) {
        // Each direction gets the same plain button cells without an arrow sign, so a test finds
        // ButtonFill(0) in the middle of an arrow at rest.
        Bevel(a, QRect(state * 16, row * 16, 16, 16).adjusted(0, 0, -1, -1), ButtonFill(state), state == 2);
      }
    }
    a.end();
    Save(arrows, folder + "arrows.bmp");
  }
  {
    QImage splitter(6, 16, QImage::Format_RGB32);
    splitter.fill(BorderColor().lighter(130));
    Save(splitter, folder + "splitver.bmp");
    // Turned by 90 degrees, the 6 by 16 picture becomes 16 by 6 for the horizontal bar.
    Save(splitter.transformed(QTransform().rotate(90)), folder + "splithor.bmp");
  }
  {
    QImage back(150, 42, QImage::Format_RGB32);
    QPainter p(&back);
    QLinearGradient g(0, 0, 0, 42);
    g.setColorAt(0, QColor(250, 238, 214));
    g.setColorAt(1, QColor(214, 190, 150));
    p.fillRect(back.rect(), g);
    p.setPen(BorderColor());
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is shrunk
    // to keep the right and bottom lines inside the picture.
    p.drawRect(back.rect().adjusted(0, 0, -1, -1));
    p.end();
    Save(back, folder + "commdlg.bmp");
  }
  // Binary mode writes each "\r\n" as it stands; text mode could turn the "\n" into a second line
  // ending on some platforms. The stream closes when the function returns, so the caller finds the
  // file complete.
  std::ofstream ini(folder + "skin.ini", std::ios::binary);
  // The pictures are named without a folder, since they lie next to the ini. CaptionHeight=26 and
  // CaptionButtonSize=20 18 repeat the sizes painted above.
  ini << "[SKIN]\r\nName=" << name << "\r\n"
      << "[Colors]\r\nFace=236 226 204\r\nText=40 24 8\r\nBase=255 250 238\r\n"
      << "[Frame]\r\nBorder=frame.bmp\r\nBorderMargins=4 4 4 4\r\nCaption=caption.bmp\r\nCaptionMargins=8 8\r\n"
      << "CaptionHeight=26\r\nCaptionText=255 248 230\r\nCaptionButtons=capbuttons.bmp\r\nCaptionButtonSize=20 18\r\n"
      << "[Button]\r\nImage=button.bmp\r\nMargins=3 3 3 3\r\nText=40 24 8\r\n"
      << "[ScrollBar]\r\nWidth=16\r\nTrack=track.bmp\r\nThumb=thumb.bmp\r\nArrows=arrows.bmp\r\n"
      << "[CommColors]\r\nWaitBarfg=120 60 10\r\nWaitBarbg=236 220 180\r\n"
      << "[BitmapResource]\r\nSplitterVerBK=splitver.bmp\r\nSplitterHorBK=splithor.bmp\r\nCommDlgBK=commdlg.bmp\r\n";
  return ProgramPathOf(folder + "skin.ini");
}

}  // namespace skin_test
