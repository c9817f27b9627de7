#pragma once
// The process's skin engine: it reads a skin folder's skin.ini and pictures,
// gives every widget the skin's style and colours, draws the main frame's
// border and caption (with the skin menu button), switches skins at run time
// and hands out the skin's bitmaps by name. Made once on the UI thread after
// the QApplication; every call comes from that thread.

#include <memory>
#include <optional>
#include <string_view>

#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>

#include "client/skin/qt/skin_pixmaps.h"
#include "client/skin/skin_definition.h"
#include "client/skin/skin_library.h"

class QMainWindow;
class QWidget;

class SkinEngine : public QObject, public SkinLibrary {
  Q_OBJECT

 public:
  // The attach flag that puts the skin menu button into the caption.
  static constexpr int kFrameMenuButton = 128;

  SkinEngine();
  // Removes a loaded skin.
  ~SkinEngine() override;
  // The engine made last, null when none lives.
  static SkinEngine* Instance();

  int LoadSkin(const std::string& skinIniPath, int flags) override;
  void RemoveSkin() override;
  void ChangeSkin(const std::string& skinIniPath, int flags) override;

  // The frame loses the window manager's decoration and gets the skin's
  // border and caption; with kFrameMenuButton the caption has the skin menu
  // button, whose clicks come as skinMenuButton.
  void AttachFrame(QMainWindow* frame, int flags);
  // The dialog's background is filled with the skin's face colour.
  void SetDialogEraseBkgnd(QWidget* dialog, bool erase);
  // The current skin's bitmap of that name; null without a skin or a file.
  QPixmap GetBitmapRes(std::string_view name) const;

  bool HasSkin() const { return skin_.has_value(); }
  const SkinDefinition* Skin() const { return skin_ ? &*skin_ : nullptr; }
  // The loaded pictures; all null without a skin.
  const SkinPixmaps& Pixmaps() const { return *pixmaps_; }

 signals:
  // The skin menu button of `frame` was clicked; the rectangle is the
  // button's, relative to the frame.
  void skinMenuButton(QMainWindow* frame, QRect buttonRect);
  // After each load, change and removal.
  void skinChanged();

 private:
  int Apply(const std::string& skinIniPath);
  void ApplyPalette();

  std::optional<SkinDefinition> skin_;
  std::shared_ptr<const SkinPixmaps> pixmaps_;
  // The look before the first skin, restored by RemoveSkin.
  std::optional<QPalette> plainPalette_;
  QString plainStyle_;
};
