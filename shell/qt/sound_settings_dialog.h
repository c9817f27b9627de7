#pragma once
// The settings dialog: the sound effects and music switches of a copy of
// the player's settings. OK writes the check states (0 or 1) into the copy;
// Cancel leaves it as it was.

#include <QDialog>

#include "shell/game_settings.h"

class QCheckBox;

class SoundSettingsDialog : public QDialog {
 public:
  SoundSettingsDialog(GameSettings& copy, QWidget* parent = nullptr);

  QCheckBox& Effects() { return *effects_; }
  QCheckBox& Music() { return *music_; }

  void accept() override;

 private:
  GameSettings& copy_;
  QCheckBox* effects_;
  QCheckBox* music_;
};
