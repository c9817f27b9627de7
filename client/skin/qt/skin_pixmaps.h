#pragma once
// A skin's pictures loaded for painting, and the one way they are painted:
// a cell of the picture nine-sliced over a rectangle.

#include <QColor>
#include <QPixmap>
#include <QRect>

#include "client/skin/skin_definition.h"

class QPainter;

inline QColor SkinQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

struct SkinPicture {
  QPixmap pixmap;  // null when the skin has none or it did not load
  SkinImage image;
  bool IsNull() const { return pixmap.isNull(); }
};

struct SkinPixmaps {
  SkinPicture border;
  SkinPicture caption;
  SkinPicture captionButtons;
  SkinPicture button;
  SkinPicture scrollTrack;
  SkinPicture scrollThumb;
  SkinPicture scrollArrows;
  // The track and the thumb turned a quarter for horizontal bars.
  SkinPicture scrollTrackTurned;
  SkinPicture scrollThumbTurned;
};

SkinPixmaps LoadSkinPixmaps(const SkinDefinition& skin);

// Paints cell (column, row) of the picture over `target`; false (nothing
// painted) when the picture is null. Without `centre` the middle stays as it is.
bool PaintSkinPicture(QPainter& painter, const SkinPicture& picture, const QRect& target, int column = 0,
                      int row = 0, bool centre = true);
