/*
 * Applies a skin to the whole application and takes it off again. Apply reads the definition and
 * pictures, installs a style and a palette, and then emits skinChanged; RemoveSkin restores the
 * style and palette saved before the first skin. A definition that cannot be loaded leaves the
 * current look untouched.
 */
#include "client/skin/qt/skin_engine.h"

#include <QApplication>
#include <QMainWindow>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include "client/skin/qt/skin_frame.h"
#include "client/skin/qt/skin_style.h"

namespace {

SkinEngine* g_instance = nullptr;

QPixmap LoadBitmap(const SkinDefinition& skin, std::string_view name) {
  const std::optional<platform::NativePath> file = skin.BitmapResource(name);
  if (!file) return {};
  return QPixmap(QString::fromStdString(file->str()));
}

}  // namespace

// The pixmap set is never null, even without a skin, because Pixmaps() dereferences it unchecked.
SkinEngine::SkinEngine() : pixmaps_(std::make_shared<SkinPixmaps>()) { g_instance = this; }

SkinEngine::~SkinEngine() {
  RemoveSkin();
  // A later engine may have taken the place, and its registration must stay.
  if (g_instance == this) g_instance = nullptr;
}

SkinEngine* SkinEngine::Instance() { return g_instance; }

// Gives 1 when the skin was applied and 0 when its definition could not be loaded.
int SkinEngine::LoadSkin(const std::string& skinIniPath, int /*flags*/) { return Apply(skinIniPath); }

void SkinEngine::ChangeSkin(const std::string& skinIniPath, int /*flags*/) { Apply(skinIniPath); }

int SkinEngine::Apply(const std::string& skinIniPath) {
  std::optional<SkinDefinition> skin = LoadSkinDefinition(skinIniPath);
  if (!skin) return 0;
  // Saved once only: when one skin replaces another, the application's palette and style are
  // already the skin's and no longer the plain ones.
  if (!plainPalette_) {
    plainPalette_ = QApplication::palette();
    plainStyle_ = QApplication::style()->name();
  }
  skin_ = std::move(skin);
  pixmaps_ = std::make_shared<const SkinPixmaps>(LoadSkinPixmaps(*skin_));
  QStyle* base = QStyleFactory::create(QStringLiteral("Fusion"));
  // QApplication takes ownership of the new style and deletes the one it replaces.
  QApplication::setStyle(new SkinStyle(base, pixmaps_, skin_->buttonText, skin_->scrollBarWidth,
                                       LoadBitmap(*skin_, "SplitterVerBK"), LoadBitmap(*skin_, "SplitterHorBK")));
  ApplyPalette();
  // Emitted last, so that receivers see the new skin, pictures and palette together.
  emit skinChanged();
  return 1;
}

void SkinEngine::ApplyPalette() {
  // Starting from the plain palette keeps colours of the previous skin from lingering where the
  // new one defines none.
  QPalette palette = *plainPalette_;
  const SkinColors& c = skin_->colors;
  if (c.face) {
    palette.setColor(QPalette::Window, SkinQColor(*c.face));
    palette.setColor(QPalette::Button, SkinQColor(*c.face));
  }
  if (c.text) {
    // The disabled group is left out, so disabled text keeps its plain colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(QPalette::Active, role, SkinQColor(*c.text));
      palette.setColor(QPalette::Inactive, role, SkinQColor(*c.text));
    }
  }
  if (c.base) palette.setColor(QPalette::Base, SkinQColor(*c.base));
  if (c.highlight) palette.setColor(QPalette::Highlight, SkinQColor(*c.highlight));
  if (c.highlightText) palette.setColor(QPalette::HighlightedText, SkinQColor(*c.highlightText));
  QApplication::setPalette(palette);
}

void SkinEngine::RemoveSkin() {
  // Without a skin there may be no saved palette to restore. The check also makes a second removal
  // do nothing and emit nothing.
  if (!skin_) return;
  skin_.reset();
  pixmaps_ = std::make_shared<SkinPixmaps>();
  if (QStyle* plain = QStyleFactory::create(plainStyle_)) QApplication::setStyle(plain);
  QApplication::setPalette(*plainPalette_);
  emit skinChanged();
}

void SkinEngine::AttachFrame(QMainWindow* frame, int flags) {
  new SkinFrameDecoration(*this, frame, (flags & kFrameMenuButton) != 0);
}

void SkinEngine::SetDialogEraseBkgnd(QWidget* dialog, bool erase) {
  // The background follows the palette's Window colour, which ApplyPalette sets to the face colour
  // when the skin has one.
  dialog->setBackgroundRole(QPalette::Window);
  dialog->setAutoFillBackground(erase);
}

// The file is loaded anew on each call, and the result is null when the skin names no such bitmap.
QPixmap SkinEngine::GetBitmapRes(std::string_view name) const {
  if (!skin_) return {};
  return LoadBitmap(*skin_, name);
}
