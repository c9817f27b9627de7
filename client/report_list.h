#pragma once
// The rows and columns of a report-style list, apart from its window: the
// columns come from one "title|width|format|..." text, each row has a text
// per column, an image for its first cell and one number of the owner's.
// Texts are GBK. A window showing the list watches it through an Observer.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ReportColumn {
  // The header's alignment values.
  static constexpr int kLeft = 0;
  static constexpr int kRight = 1;
  static constexpr int kCenter = 2;

  std::string title;
  int width = 0;
  int format = kLeft;
};

// Splits at '|' into at most 1024 parts and makes a column of each complete
// triple (title, width, format); a part-triple at the end is left out.
std::vector<ReportColumn> ParseColumnSpec(std::string_view spec);

class ReportList {
 public:
  static constexpr int kMaxColumns = 1024;

  struct Row {
    std::vector<std::string> cells;
    int image = -1;
    int64_t data = 0;
  };

  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void ColumnsChanged() = 0;
    virtual void RowsReset() = 0;
    virtual void RowInserted(int row) = 0;
    virtual void RowRemoved(int row) = 0;
    virtual void RowChanged(int row) = 0;
  };

  void SetObserver(Observer* observer) { observer_ = observer; }

  void SetColumnSpec(std::string_view spec) { spec_ = spec; }
  const std::string& ColumnSpec() const { return spec_; }
  // Replaces the columns with those of the column spec.
  void RebuildColumns();
  void DeleteAllColumns();
  const std::vector<ReportColumn>& Columns() const { return columns_; }
  // Called when the user resized a column.
  void SetColumnWidth(int column, int width);
  // The first column whose title equals `title` with ASCII case ignored; -1.
  int FindColumnByTitle(std::string_view title) const;

  // Whether the user may not resize the column; an index outside 0-1023 is
  // refused with a log line (false).
  bool IsFixedColumn(int column) const;
  void SetFixedColumn(int column, bool fixed);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const Row& RowAt(int row) const { return rows_.at(row); }
  // Inserts before `row` (at the end when beyond it); the new row's index.
  int InsertRow(int row, std::string_view firstCell, int image);
  // False for a row or column that does not exist.
  bool SetItemText(int row, int column, std::string_view text);
  std::string ItemText(int row, int column) const;
  bool SetItemData(int row, int64_t data);
  bool DeleteRow(int row);
  void DeleteAllRows();
  // The first row whose number equals `data`; -1.
  int FindItemByData(int64_t data) const;

 private:
  bool ValidRow(int row) const { return row >= 0 && row < RowCount(); }

  std::string spec_;
  std::vector<ReportColumn> columns_;
  std::vector<Row> rows_;
  std::array<bool, kMaxColumns> fixed_{};
  Observer* observer_ = nullptr;
};
