#pragma once
// A report-style list over a ReportList: columns from the column spec, the
// painted header, fixed columns that refuse a drag, an image in each row's
// first cell and a per-row font and colour chosen by the owner.

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <optional>

#include "client/report_list.h"
#include "client/text_helpers.h"

class ImageList;
class PaintedHeaderCtrl;

struct RowLook {
  bool bold = false;
  std::optional<ColorRef> textColor;
};

class ReportListModel : public QAbstractTableModel, public ReportList::Observer {
 public:
  explicit ReportListModel(ReportList& list, QObject* parent = nullptr);
  ~ReportListModel() override;

  void SetImageList(const ImageList* images) { images_ = images; }
  void SetRowLook(std::function<RowLook(int row)> look) { look_ = std::move(look); }
  void SetFonts(const QFont& normal, const QFont& bold);

  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Qt::UserRole gives the column's format.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void ColumnsChanged() override;
  void RowsReset() override;
  void RowInserted(int row) override;
  void RowRemoved(int row) override;
  void RowChanged(int row) override;

 private:
  ReportList& list_;
  const ImageList* images_ = nullptr;
  std::function<RowLook(int)> look_;
  QFont normal_;
  QFont bold_;
};

class ColumnListCtrl : public QTableView {
 public:
  // The extended-style bits the program uses.
  static constexpr uint32_t kGridLines = 0x1;
  static constexpr uint32_t kFullRowSelect = 0x20;

  explicit ColumnListCtrl(QWidget* parent = nullptr);

  ReportList& List() { return list_; }
  const ReportList& List() const { return list_; }
  ReportListModel& Model() { return model_; }
  PaintedHeaderCtrl& Header() { return *header_; }

  void SetColumnSpec(std::string_view spec) { list_.SetColumnSpec(spec); }
  void RebuildColumns() { list_.RebuildColumns(); }
  int FindColumnByTitle(std::string_view title) const { return list_.FindColumnByTitle(title); }
  int FindItemByData(int64_t data) const { return list_.FindItemByData(data); }
  bool IsFixedColumn(int column) const { return list_.IsFixedColumn(column); }
  void AddExtendedStyle(uint32_t bits);
  void ClearSelection();
  // Row heights follow the images' height.
  void SetImageList(const ImageList* images);
  // The first selected row, -1.
  int FirstSelectedRow() const;

 private:
  void ApplyColumns();

  uint32_t extendedStyle_ = 0;
  ReportList list_;
  ReportListModel model_;
  PaintedHeaderCtrl* header_;
};
