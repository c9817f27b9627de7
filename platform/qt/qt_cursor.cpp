/*
 * Makes Qt cursors from system cursor names and from decoded pictures, with the arrow as the
 * answer to whatever cannot be used.
 */
#include "platform/qt/qt_cursor.h"

#include <utility>

#include <QImage>
#include <QPixmap>

namespace platform {

namespace {

constexpr std::pair<std::string_view, Qt::CursorShape> kShapes[] = {
    {"IDC_ARROW", Qt::ArrowCursor},     {"IDC_IBEAM", Qt::IBeamCursor},
    {"IDC_WAIT", Qt::WaitCursor},       {"IDC_CROSS", Qt::CrossCursor},
    {"IDC_UPARROW", Qt::UpArrowCursor}, {"IDC_SIZENWSE", Qt::SizeFDiagCursor},
    {"IDC_SIZENESW", Qt::SizeBDiagCursor}, {"IDC_SIZEWE", Qt::SizeHorCursor},
    {"IDC_SIZENS", Qt::SizeVerCursor},  {"IDC_SIZEALL", Qt::SizeAllCursor},
    {"IDC_NO", Qt::ForbiddenCursor},    {"IDC_HAND", Qt::PointingHandCursor},
    {"IDC_APPSTARTING", Qt::BusyCursor}, {"IDC_HELP", Qt::WhatsThisCursor},
};

}  // namespace

// An exact, case-sensitive match: "idc_hand" gives the arrow.
Qt::CursorShape SystemCursorShape(std::string_view name) {
  for (const auto& [key, shape] : kShapes) {
    if (key == name) return shape;
  }
  return Qt::ArrowCursor;
}

QCursor ToQCursor(const CursorImage& image) {
  // QImage reads the buffer without knowing its length, so a short one must be turned away here:
  // 32 by 32 needs 4096 bytes. The signs are checked first because a negative size would become
  // huge as size_t, and widening before multiplying avoids int overflow.
  if (image.width <= 0 || image.height <= 0 ||
      image.bgra.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return QCursor(Qt::ArrowCursor);
  }
  // B, G, R, A bytes are ARGB32 words on little-endian machines; copy, as the
  // cursor outlives the picture.
  QImage view(image.bgra.data(), image.width, image.height, image.width * 4, QImage::Format_ARGB32);
  return QCursor(QPixmap::fromImage(view.copy()), image.hotX, image.hotY);
}

}  // namespace platform
