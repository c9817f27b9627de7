#include "client/qt/portrait_lists.h"

#include <QPainter>

#include "game/game_log.h"
#include "platform/path.h"

namespace {

// The program's default portrait: a head and shoulders on a plain ground.
QImage DefaultPortrait() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(QColor(214, 222, 230));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(96, 112, 132));
  p.drawEllipse(QRectF(10, 5, 12, 13));
  p.drawRoundedRect(QRectF(5, 19, 22, 16), 8, 8);
  return image;
}

}  // namespace

PortraitLists::PortraitLists() : large_(QSize(32, 32)), small_(QSize(16, 16)) {}

int PortraitLists::AddLargeBitmap(const std::string& path, uint32_t maskColor) {
  QImage image(QString::fromStdString(platform::ToNativePath(path).str()));
  if (image.isNull()) return -1;
  return large_.Add(MaskedImage(image, maskColor));
}

int PortraitLists::AddLargeDefaultIcon() { return large_.Add(DefaultPortrait()); }

void PortraitLists::AddSmallFromLarge(int index) {
  if (index < 0 || index >= large_.Count()) {
    GameLog("Portraits: no large image %d to make small", index);
    return;
  }
  while (small_.Count() <= index) small_.Add(*large_.At(small_.Count()));
}
