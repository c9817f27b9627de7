/*
 * Keeps rows and columns in vectors and tells the observer about a change after making it, so that
 * the observer reads the new state. A stored column spec takes effect only when RebuildColumns
 * runs. Rows and fixed flags are kept apart from the columns, so replacing the columns leaves both
 * as they were.
 */
#include "client/report_list.h"

#include <algorithm>

#include "client/text_helpers.h"
#include "game/game_log.h"
#include "platform/text.h"

std::vector<ReportColumn> ParseColumnSpec(std::string_view spec) {
  const BarFields parts = SplitBar(spec, ReportList::kMaxColumns);
  std::vector<ReportColumn> columns;
  // The test keeps all three reads in range: with 7 parts, i takes 0 and 3, and part 6 is dropped.
  for (size_t i = 0; i + 3 <= parts.fields.size(); i += 3) {
    columns.push_back({std::string(parts.fields[i]), platform::ParseInt(parts.fields[i + 1]),
                       platform::ParseInt(parts.fields[i + 2])});
  }
  return columns;
}

void ReportList::RebuildColumns() {
  columns_ = ParseColumnSpec(spec_);
  if (observer_ != nullptr) observer_->ColumnsChanged();
}

void ReportList::DeleteAllColumns() {
  columns_.clear();
  if (observer_ != nullptr) observer_->ColumnsChanged();
}

void ReportList::SetColumnWidth(int column, int width) {
  // Unlike the other column changes, this one does not notify the observer.
  if (column >= 0 && column < static_cast<int>(columns_.size())) columns_[column].width = width;
}

int ReportList::FindColumnByTitle(std::string_view title) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (platform::GbkEqualsNoCase(columns_[i].title, title)) return static_cast<int>(i);
  return -1;
}

bool ReportList::IsFixedColumn(int column) const {
  if (column < 0 || column >= kMaxColumns) {
    GameLog("Report list: no fixed-column flag for column %d", column);
    return false;
  }
  return fixed_[column];
}

void ReportList::SetFixedColumn(int column, bool fixed) {
  // The limit is kMaxColumns and not the current column count, so a flag can be set before its
  // column exists.
  if (column < 0 || column >= kMaxColumns) {
    GameLog("Report list: no fixed-column flag for column %d", column);
    return;
  }
  fixed_[column] = fixed;
  if (observer_ != nullptr) observer_->ColumnsChanged();
}

int ReportList::InsertRow(int row, std::string_view firstCell, int image) {
  // With 3 rows, -1 becomes 0 and 9 becomes 3, which appends.
  const int at = std::clamp(row, 0, RowCount());
  Row added;
  added.cells.emplace_back(firstCell);
  added.image = image;
  rows_.insert(rows_.begin() + at, std::move(added));
  if (observer_ != nullptr) observer_->RowInserted(at);
  return at;
}

bool ReportList::SetItemText(int row, int column, std::string_view text) {
  if (!ValidRow(row) || column < 0 || column >= static_cast<int>(columns_.size())) return false;
  std::vector<std::string>& cells = rows_[row].cells;
  // A new row has only its first cell. Setting column 3 grows it to 4 cells and leaves columns 1
  // and 2 empty.
  if (cells.size() <= static_cast<size_t>(column)) cells.resize(column + 1);
  cells[column] = text;
  if (observer_ != nullptr) observer_->RowChanged(row);
  return true;
}

std::string ReportList::ItemText(int row, int column) const {
  if (!ValidRow(row) || column < 0) return {};
  const std::vector<std::string>& cells = rows_[row].cells;
  // A cell that was never set reads as empty text, just as a missing row does. The column count is
  // not consulted.
  return static_cast<size_t>(column) < cells.size() ? cells[column] : std::string();
}

bool ReportList::SetItemData(int row, int64_t data) {
  if (!ValidRow(row)) return false;
  rows_[row].data = data;
  return true;
}

bool ReportList::DeleteRow(int row) {
  if (!ValidRow(row)) return false;
  rows_.erase(rows_.begin() + row);
  // The index is the one the row had before removal; the rows after it have already moved up by
  // one.
  if (observer_ != nullptr) observer_->RowRemoved(row);
  return true;
}

void ReportList::DeleteAllRows() {
  rows_.clear();
  if (observer_ != nullptr) observer_->RowsReset();
}

// Rows start with the number 0, so a search for 0 also finds a row whose number was never set.
int ReportList::FindItemByData(int64_t data) const {
  for (int i = 0; i < RowCount(); ++i)
    if (rows_[i].data == data) return i;
  return -1;
}
