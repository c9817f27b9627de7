#pragma once
// The score board's list without its window: one row per chair (0-2), each
// always addressed by its chair, with the player's name, the running total
// and one column per round played here, the newest leftmost after the total.
// Texts GBK. UI thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/report_list.h"
#include "game/round_result.h"
#include "game/table_state.h"

class ScoreBoardList {
 public:
  static constexpr int kChairs = 3;

  // Fills the list (not owned): a window's list or a plain one.
  explicit ScoreBoardList(ReportList& list) : list_(list) {}

  ReportList& List() { return list_; }
  const ReportList& List() const { return list_; }
  int RoundCount() const { return roundCount_; }

  // The table was entered: the rounds played so far (one fewer while a round
  // runs, its result still to come), the totals of the state, no round columns.
  void Rebuild(const LocalTableStateRecord& state, const std::array<std::string, kChairs>& names);
  // A settled round: a column for it, each seat's money added to its total.
  void AddRound(const RoundResultRecord& result);
  // A player sat down at the chair (starting at 0 when it was empty), or the
  // chair's player left (empty name). A chair outside 0-2 changes nothing.
  void SetPlayer(int chair, const std::string& name);
  // A new tally (someone left, or the table was told afresh): no rounds, all
  // totals 0, the names kept.
  void Reset();

 private:
  void Fill();

  ReportList& list_;
  int roundCount_ = 0;
  std::array<std::string, kChairs> names_;
  std::array<int32_t, kChairs> totals_{};
  struct Round {
    int number;
    std::array<int32_t, kChairs> money;
  };
  std::vector<Round> rounds_;  // newest first
};

// The tab strip: trapezoid tabs side by side from x = 12, the selected one
// drawn last. Widths come from the caller (the bold text's extent + 10).
class ScoreBoardTabs {
 public:
  static constexpr int kStripHeight = 24;

  struct Point {
    int x, y;
  };

  explicit ScoreBoardTabs(std::vector<int> widths) : widths_(std::move(widths)) {}
  int Count() const { return static_cast<int>(widths_.size()); }
  int Selected() const { return selected_; }
  // False for an index outside the tabs or the one selected already.
  bool Select(int index);
  // The four corners of the tab's trapezoid.
  std::array<Point, 4> Trapezoid(int index) const;
  // The tab under the point: the selected tab's trapezoid first, then the
  // others' pentagons (their right slope cut where the next tab overlaps);
  // no hit gives the selected index, no tabs -1.
  int HitTest(Point p) const;

 private:
  int Left(int index) const;

  std::vector<int> widths_;
  int selected_ = 0;
};
