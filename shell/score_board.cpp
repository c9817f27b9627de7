/*
 * Keeps the names, totals and rounds behind the score list, and the geometry of the tab strip.
 * Each change to the scores ends in Fill, which builds all columns and rows again from the
 * members. For the tabs, Left places each one, and Trapezoid and HitTest work from that position.
 */
#include "shell/score_board.h"

#include "platform/text.h"

void ScoreBoardList::Rebuild(const LocalTableStateRecord& state, const std::array<std::string, kChairs>& names) {
  // With the flag set, RoundNo 5 gives 4, so the next AddRound numbers its column 5.
  roundCount_ = state.Table.RoundNo - ((state.Table.StatusFlags & 1) != 0 ? 1 : 0);
  names_ = names;
  for (int chair = 0; chair < kChairs; ++chair) totals_[chair] = state.MoneyTotals[chair];
  rounds_.clear();
  Fill();
}

void ScoreBoardList::AddRound(const RoundResultRecord& result) {
  ++roundCount_;
  Round round{roundCount_, {}};
  for (int chair = 0; chair < kChairs; ++chair) {
    round.money[chair] = result.Money[chair];
    totals_[chair] += result.Money[chair];
  }
  rounds_.insert(rounds_.begin(), round);
  Fill();
}

void ScoreBoardList::SetPlayer(int chair, const std::string& name) {
  if (chair < 0 || chair >= kChairs) return;
  // Must run before the name is replaced. Renaming a seated player keeps the total, and one who
  // leaves keeps it in totals_ until somebody sits down.
  if (names_[chair].empty()) totals_[chair] = 0;
  names_[chair] = name;
  Fill();
}

void ScoreBoardList::Reset() {
  roundCount_ = 0;
  totals_ = {};
  rounds_.clear();
  Fill();
}

void ScoreBoardList::Fill() {
  std::string spec = "用户名|105|0|总积分|60|0|";
  for (const Round& round : rounds_) spec += platform::Format("  第%d局|60|0|", round.number);
  list_.SetColumnSpec(spec);
  list_.DeleteAllRows();
  list_.RebuildColumns();
  for (int chair = 0; chair < kChairs; ++chair) {
    const int row = list_.InsertRow(chair, names_[chair], -1);
    list_.SetItemData(row, chair);
    // An empty chair keeps its row but shows no figures.
    if (names_[chair].empty()) continue;
    list_.SetItemText(row, 1, platform::Format("%3d", totals_[chair]));
    for (size_t i = 0; i < rounds_.size(); ++i)
      list_.SetItemText(row, 2 + static_cast<int>(i), platform::Format("%d", rounds_[i].money[chair]));
  }
}

bool ScoreBoardTabs::Select(int index) {
  if (index < 0 || index >= Count() || index == selected_) return false;
  selected_ = index;
  return true;
}

// Widths 60 and 50 put tab 0 at 12 and tab 1 at 12 + 60 + 12 = 84.
int ScoreBoardTabs::Left(int index) const {
  int x = kStripHeight / 2;
  for (int i = 0; i < index; ++i) x += widths_[i] + kStripHeight / 2;
  return x;
}

std::array<ScoreBoardTabs::Point, 4> ScoreBoardTabs::Trapezoid(int index) const {
  const int x = Left(index);
  const int w = widths_[index];
  return {{{x - 12, 24}, {x, 0}, {x + w, 0}, {x + w + 12, 24}}};
}

namespace {

// Convex polygon, corners in order: inside or on an edge.
template <size_t N>
bool Inside(const std::array<ScoreBoardTabs::Point, N>& poly, ScoreBoardTabs::Point p) {
  // A point on one side of all edges is inside, whichever way the corners run; a cross product of
  // 0, on an edge, sets neither flag.
  bool positive = false, negative = false;
  for (size_t i = 0; i < N; ++i) {
    const ScoreBoardTabs::Point a = poly[i], b = poly[(i + 1) % N];
    const long cross = long(b.x - a.x) * (p.y - a.y) - long(b.y - a.y) * (p.x - a.x);
    positive |= cross > 0;
    negative |= cross < 0;
  }
  return !(positive && negative);
}

}  // namespace

int ScoreBoardTabs::HitTest(Point p) const {
  // Trapezoid would index an empty vector here.
  if (widths_.empty()) return -1;
  if (p.y < 0 || p.y >= kStripHeight) return selected_;
  if (Inside(Trapezoid(selected_), p)) return selected_;
  for (int i = 0; i < Count(); ++i) {
    if (i == selected_) continue;
    const int x = Left(i);
    const int w = widths_[i];
    const std::array<Point, 5> pentagon{{{x - 12, 24}, {x, 0}, {x + w, 0}, {x + w + 6, 12}, {x + w, 24}}};
    if (Inside(pentagon, p)) return i;
  }
  return selected_;
}
