#pragma once
// The figures of one user from the lobby: the portrait with the user name
// beside it, then fifteen labelled lines, and the links "刷新" (asks the
// lobby again) and "关闭". Modeless; made once by the main frame, then only
// hidden and shown again. Escape hides it too.

#include <QDialog>
#include <QImage>

#include <functional>

#include "client/lobby_records.h"

class GameClientApp;
class HyperlinkStatic;
class QLabel;

class PlayerDetailsDialog : public QDialog {
 public:
  static constexpr int kPortraitItem = 1033;
  static constexpr int kCloseLink = 1034;
  static constexpr int kRefreshLink = 1035;
  static constexpr int kWidth = 220;
  static constexpr int kHeight = 372;
  static constexpr QPoint kPortraitAt{10, 4};

  // `refresh` asks the lobby for the user's details once more.
  PlayerDetailsDialog(const GameClientApp& app, std::function<void(int32_t userId)> refresh,
                      QWidget* parent = nullptr);

  // The record's copy, its portrait and the items' texts.
  void SetRecord(const PlayerRecord& record);
  const PlayerRecord& Record() const { return record_; }
  // The text of a label or value item, empty for an unknown id.
  QString ItemText(int id) const;
  HyperlinkStatic& RefreshLink() const { return *refresh_; }
  HyperlinkStatic& CloseLink() const { return *close_; }
  // True when the user's own portrait file was missing or unreadable.
  bool ShowsDefaultPortrait() const { return defaultPortrait_; }

  void OnCloseButton();
  void OnRefresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Escape: hidden, not destroyed.
  void reject() override { hide(); }

 private:
  void LoadPortrait(int32_t portraitId);
  QLabel* MakeLabel(int id, int x, int y, int width);

  const GameClientApp& app_;
  std::function<void(int32_t)> refreshRequest_;
  PlayerRecord record_{};
  QImage portrait_;
  bool defaultPortrait_ = false;
  HyperlinkStatic* refresh_;
  HyperlinkStatic* close_;
};
