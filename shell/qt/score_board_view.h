#pragma once
// The score board pane: a 24-pixel strip with two trapezoid tabs, the
// advert page under tab 0 and the score list under tab 1. Hovering a tab
// selects it; the score tab goes back to the advert once the cursor has
// left (timer 19). Which of the two shows changes with the tab, never
// while painting.

#include <QWidget>

#include <memory>
#include <string>

#include "client/qt/table_pane_view.h"
#include "shell/hook_game_notify_handler.h"
#include "shell/score_board.h"

class AdvertHtmlCtrl;
class ColumnListCtrl;
class HookGameApp;

class ScoreBoardView : public QWidget, public ScoreBoardEvents, public TablePaneScoreBoard {
 public:
  static constexpr int kTabTimerMove = 10000;
  static constexpr int kTabTimerClick = 5000;

  ScoreBoardView(HookGameApp& app, QWidget* parent = nullptr);
  ~ScoreBoardView() override;

  ScoreBoardTabs& Tabs() { return tabs_; }
  ScoreBoardList& Scores() { return scores_; }
  ColumnListCtrl& List() { return *list_; }
  AdvertHtmlCtrl& Advert() { return *advert_; }
  bool IsTabTimerRunning() const { return tabTimer_ != 0; }

  // The table was entered: the score list anew and the advert page opened.
  void OnGameEntered(const std::string& advertUrl);
  void SelectTab(int index, int timerMs);
  // Timer 19's decision, with whether the cursor is over the pane.
  void OnTabTimer(bool cursorInside);

  // ScoreBoardEvents.
  void AddRoundColumn(std::span<const uint8_t> result) override;
  void ClickAdvertLink(const std::string& text) override;
  void OnAdvertNavigate(const std::string& url) override;
  // TablePaneScoreBoard.
  void AddPlayerRow(const PlayerRecord& record) override;
  void RebuildRows(const PlayerRecord& record) override;
  void RefreshRows() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void ShowSelectedPage();
  std::array<std::string, ScoreBoardList::kChairs> ChairNames() const;

  HookGameApp& app_;
  ColumnListCtrl* list_;
  ScoreBoardList scores_;
  ScoreBoardTabs tabs_;
  std::unique_ptr<AdvertHtmlCtrl> advert_;
  QWidget* advertWidget_ = nullptr;
  int tabTimer_ = 0;
};
