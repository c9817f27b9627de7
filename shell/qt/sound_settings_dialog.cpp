/*
 * Edits two switches of a GameSettings object that the caller owns. The check boxes start from the
 * object's values, any nonzero value counting as checked, and the reference kept in copy_ must
 * stay valid until the dialog is done.
 */
#include "shell/qt/sound_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

SoundSettingsDialog::SoundSettingsDialog(GameSettings& copy, QWidget* parent)
    : QDialog(parent),
      copy_(copy),
      effects_(new QCheckBox(platform::ToQString("音效"), this)),
      music_(new QCheckBox(platform::ToQString("音乐"), this)) {
  setWindowTitle(platform::ToQString("设置"));
  effects_->setChecked(copy.SoundEffect != 0);
  music_->setChecked(copy.Music != 0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(platform::ToQString("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(platform::ToQString("取消"));
  // QDialog::accept is virtual, so OK reaches the override below, which stores the switches before
  // closing. Cancel goes to QDialog::reject and never touches copy_.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* group = new QGroupBox(platform::ToQString("游戏设置"), this);
  auto* switches = new QVBoxLayout(group);
  switches->addWidget(effects_);
  switches->addWidget(music_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
}

void SoundSettingsDialog::accept() {
  copy_.SoundEffect = effects_->isChecked() ? 1 : 0;
  copy_.Music = music_->isChecked() ? 1 : 0;
  QDialog::accept();
}
