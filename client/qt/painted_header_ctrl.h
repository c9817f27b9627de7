#pragma once
// The header of a report list, drawn flat: button-face cells, the title cut
// with an ellipsis, a pressed cell shifted, and a triangle on the sorted
// column. Sections the list marks fixed keep their width.

#include <QHeaderView>

class PaintedHeaderCtrl : public QHeaderView {
 public:
  explicit PaintedHeaderCtrl(QWidget* parent = nullptr);

  // -1: no column is sorted.
  void SetSortColumn(int column, bool ascending);
  int SortColumn() const { return sortColumn_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int sortColumn_ = -1;
  bool sortAscending_ = false;
  int pressed_ = -1;
};
