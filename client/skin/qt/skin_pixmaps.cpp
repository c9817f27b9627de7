/*
 * Loads a skin's pictures and paints single cells of them. The horizontal scroll track and thumb
 * are derived from the vertical ones, so they must be made after these are loaded.
 * PaintSkinPicture finds the cell, has NineSlice cut it along the margins and draws each piece; a
 * picture that did not load stays null and yields false, which leaves the fallback to the caller.
 */
#include "client/skin/qt/skin_pixmaps.h"

#include <algorithm>

#include <QPainter>
#include <QString>
#include <QTransform>

#include "client/skin/nine_slice.h"

namespace {

// A picture without a file and one that fails to load both end with a null pixmap.
SkinPicture Load(const SkinImage& image) {
  SkinPicture picture;
  picture.image = image;
  if (image.file) picture.pixmap.load(QString::fromStdString(image.file->str()));
  return picture;
}

// The vertical picture for horizontal bars: turned so its top becomes its left.
SkinPicture Turned(const SkinPicture& picture) {
  SkinPicture turned = picture;
  if (picture.IsNull()) return turned;
  const int columns = std::max(picture.image.columns, 1);
  // Each cell is turned on its own, so the states stay side by side in order: four cells in a 64
  // by 20 picture are 16 by 20 each and give a strip of 80 by 16.
  const int cellW = picture.pixmap.width() / columns;
  const int cellH = picture.pixmap.height();
  QPixmap strip(cellH * columns, cellW);
  strip.fill(Qt::transparent);
  QPainter painter(&strip);
  for (int c = 0; c < columns; ++c) {
    const QPixmap cell = picture.pixmap.copy(c * cellW, 0, cellW, cellH);
    // Mirrored on the diagonal, so the corners keep their sides.
    const QImage image = cell.toImage().transformed(QTransform(0, 1, 1, 0, 0, 0));
    painter.drawImage(c * cellH, 0, image);
  }
  painter.end();
  turned.pixmap = strip;
  const SkinMargins& m = picture.image.margins;
  // The margins follow the mirroring: left 2, top 5, right 2, bottom 7 become left 5, top 2, right
  // 7, bottom 2.
  turned.image.margins = {m.top, m.left, m.bottom, m.right};
  return turned;
}

}  // namespace

SkinPixmaps LoadSkinPixmaps(const SkinDefinition& skin) {
  SkinPixmaps p;
  p.border = Load(skin.border);
  p.caption = Load(skin.caption);
  p.captionButtons = Load(skin.captionButtons);
  p.button = Load(skin.button);
  p.scrollTrack = Load(skin.scrollTrack);
  p.scrollThumb = Load(skin.scrollThumb);
  p.scrollArrows = Load(skin.scrollArrows);
  p.scrollTrackTurned = Turned(p.scrollTrack);
  p.scrollThumbTurned = Turned(p.scrollThumb);
  return p;
}

bool PaintSkinPicture(QPainter& painter, const SkinPicture& picture, const QRect& target, int column,
                      int row, bool centre) {
  if (picture.IsNull() || target.isEmpty()) return false;
  const platform::Rect cell = SkinCell(picture.pixmap.width(), picture.pixmap.height(), picture.image.columns,
                                       picture.image.rows, column, row);
  // The right and bottom here are one past the last pixel, while QRect::right() is the last pixel
  // itself, so they are computed from the width and height.
  const platform::Rect to{target.left(), target.top(), target.left() + target.width(),
                          target.top() + target.height()};
  for (const SlicePiece& piece : NineSlice(cell, picture.image.margins, to, centre)) {
    painter.drawPixmap(QRect(piece.target.left, piece.target.top, piece.target.Width(), piece.target.Height()),
                       picture.pixmap,
                       QRect(piece.source.left, piece.source.top, piece.source.Width(), piece.source.Height()));
  }
  return true;
}
