/*
 * Loads portraits into a 32-pixel list and derives a 16-pixel list from it; a portrait is added
 * large first, and its index is then passed to AddSmallFromLarge.
 */
#include "client/qt/portrait_lists.h"

#include "client/qt/default_portrait.h"
#include "game/game_log.h"
#include "platform/path.h"

PortraitLists::PortraitLists() : large_(QSize(32, 32)), small_(QSize(16, 16)) {}

int PortraitLists::AddLargeBitmap(const std::string& path, uint32_t maskColor) {
  QImage image(QString::fromStdString(platform::ToNativePath(path).str()));
  if (image.isNull()) return -1;
  return large_.Add(MaskedImage(image, maskColor));
}

int PortraitLists::AddLargeDefaultIcon() {
  return large_.Add(DefaultPortrait(kDefaultPortraitIcon, ".ico").scaled(32, 32));
}

// Fills the small list in order up to `index`: with 2 small images and index 4, entries 2, 3 and 4
// are added; an index already present adds nothing.
void PortraitLists::AddSmallFromLarge(int index) {
  if (index < 0 || index >= large_.Count()) {
    GameLog("Portraits: no large image %d to make small", index);
    return;
  }
  while (small_.Count() <= index) small_.Add(*large_.At(small_.Count()));
}
