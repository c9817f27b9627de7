#pragma once
// The operate bar above the score board: four buttons (rules, settings, a
// spare one that does nothing, exit) centred in height and spread evenly,
// over the skin's "Operate2BK" tiled (black without a skin).

#include <QWidget>

#include <array>
#include <functional>

class HookGameSkinManager;
class QPushButton;

class OperateBar : public QWidget {
 public:
  static constexpr int kRules = 1001;
  static constexpr int kSettings = 1002;
  static constexpr int kSpare = 1003;
  static constexpr int kExit = 1004;
  static constexpr int kButtonWidth = 55;
  static constexpr int kButtonHeight = 36;

  OperateBar(const HookGameSkinManager& skins, std::function<void(int)> onCommand, QWidget* parent = nullptr);

  QPushButton& Button(int command) { return *buttons_.at(command - kRules); }
  // The skin's background and dialog-bar figures anew.
  void OnSkinChanged();
  // The skin's dialog-bar button figures; the bar's own layout does not use them.
  int DlgBarTopOffset() const { return dlgBarTopOffset_; }
  int DlgBarInterval() const { return dlgBarInterval_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  const HookGameSkinManager& skins_;
  std::array<QPushButton*, 4> buttons_{};
  QPixmap background_;
  int dlgBarTopOffset_ = 0;
  int dlgBarInterval_ = 0;
};
