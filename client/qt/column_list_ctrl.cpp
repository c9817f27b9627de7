/*
 * Shows a ReportList in a table view. The list holds the data, and the model, as its observer,
 * turns each change into Qt signals and answers the view's queries straight from the list. A
 * column or row reset raises modelReset, on which ApplyColumns sets the header's widths and resize
 * modes again. Widths dragged in the header flow back into the list, so the next reset restores
 * them. Fonts and text colours come from the owner's row look callback, asked anew at each query.
 */
#include "client/qt/column_list_ctrl.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>

#include <algorithm>

#include "client/qt/gui_fonts.h"
#include "client/qt/image_list.h"
#include "client/qt/painted_header_ctrl.h"
#include "client/qt/qt_colors.h"
#include "platform/qt/qt_text.h"

ReportListModel::ReportListModel(ReportList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), normal_(DefaultGuiFont()), bold_(DefaultGuiFont()) {
  bold_.setBold(true);
  list_.SetObserver(this);
}

// ColumnListCtrl declares list_ before model_, so the model is destroyed first and the list is
// still there to be detached from.
ReportListModel::~ReportListModel() { list_.SetObserver(nullptr); }

void ReportListModel::SetFonts(const QFont& normal, const QFont& bold) {
  normal_ = normal;
  bold_ = bold;
}

int ReportListModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so a valid parent, which is a cell, gets 0; columnCount does the
  // same.
  return parent.isValid() ? 0 : list_.RowCount();
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.Columns().size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= list_.RowCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return platform::ToQString(list_.ItemText(index.row(), index.column()));
    case Qt::DecorationRole: {
      if (index.column() != 0 || images_ == nullptr) return {};
      // Lookers-on, for instance, are inserted with image -1. A null image leaves the cell without
      // a picture.
      const QImage* image = images_->At(list_.RowAt(index.row()).image);
      if (image == nullptr) return {};
      return QPixmap::fromImage(*image);
    }
    case Qt::FontRole:
      // Without a callback the normal font is used and, below, the view's own text colour.
      return look_ && look_(index.row()).bold ? bold_ : normal_;
    case Qt::ForegroundRole: {
      if (!look_) return {};
      const std::optional<ColorRef> color = look_(index.row()).textColor;
      return color ? QVariant(ToQColor(*color)) : QVariant();
    }
    case Qt::TextAlignmentRole: {
      const int format = list_.Columns().at(index.column()).format;
      const Qt::Alignment h = format == ReportColumn::kCenter ? Qt::AlignHCenter
                              : format == ReportColumn::kRight ? Qt::AlignRight
                                                               : Qt::AlignLeft;
      return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
      return {};
  }
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount({})) return {};
  const ReportColumn& column = list_.Columns()[section];
  if (role == Qt::DisplayRole) return platform::ToQString(column.title);
  if (role == Qt::UserRole) return column.format;
  return {};
}

void ReportListModel::ColumnsChanged() {
  // The number of columns may have changed, which the view learns only from a reset. The reset
  // also brings ApplyColumns into play.
  beginResetModel();
  endResetModel();
}

void ReportListModel::RowsReset() {
  beginResetModel();
  endResetModel();
}

void ReportListModel::RowInserted(int row) {
  // The list has the row already; the view learns of it in one step.
  beginInsertRows({}, row, row);
  endInsertRows();
}

void ReportListModel::RowRemoved(int row) {
  beginRemoveRows({}, row, row);
  endRemoveRows();
}

void ReportListModel::RowChanged(int row) {
  // The whole row is reported, since the observer is not told which cell changed. The max keeps
  // the last column from becoming -1 in a list without columns.
  emit dataChanged(index(row, 0), index(row, std::max(0, columnCount({}) - 1)));
}

ColumnListCtrl::ColumnListCtrl(QWidget* parent)
    : QTableView(parent), model_(list_, this), header_(new PaintedHeaderCtrl(this)) {
  setHorizontalHeader(header_);
  setModel(&model_);
  // The fonts are set before the row height is taken from fontMetrics at the end of the
  // constructor.
  setFont(DefaultGuiFont());
  header_->setFont(DefaultGuiFont());
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(false);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  header_->setStretchLastSection(false);
  header_->setSectionsMovable(false);
  // The selection stays visible when the list loses the focus.
  QPalette colors = palette();
  colors.setColor(QPalette::Inactive, QPalette::Highlight, colors.color(QPalette::Active, QPalette::Highlight));
  colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  colors.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(colors);
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { ApplyColumns(); });
  // This also fires for the resizeSection calls in ApplyColumns, where it merely stores the width
  // that was just read.
  connect(header_, &QHeaderView::sectionResized, this,
          [this](int column, int, int width) { list_.SetColumnWidth(column, width); });
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void ColumnListCtrl::ApplyColumns() {
  const std::vector<ReportColumn>& columns = list_.Columns();
  for (size_t i = 0; i < columns.size(); ++i) {
    const int column = static_cast<int>(i);
    header_->setSectionResizeMode(column, list_.IsFixedColumn(column) ? QHeaderView::Fixed
                                                                      : QHeaderView::Interactive);
    header_->resizeSection(column, columns[i].width);
  }
}

void ColumnListCtrl::AddExtendedStyle(uint32_t bits) {
  // Bits accumulate and are not cleared: adding 0x1 and later 0x20 leaves 0x21, with both grid
  // lines and full row selection on.
  extendedStyle_ |= bits;
  setShowGrid((extendedStyle_ & kGridLines) != 0);
  setSelectionBehavior((extendedStyle_ & kFullRowSelect) != 0 ? QAbstractItemView::SelectRows
                                                               : QAbstractItemView::SelectItems);
}

void ColumnListCtrl::ClearSelection() { clearSelection(); }

void ColumnListCtrl::SetImageList(const ImageList* images) {
  // The model keeps the pointer and reads it whenever a cell's picture is asked for, so the images
  // have to outlive their use here.
  model_.SetImageList(images);
  if (images != nullptr) {
    setIconSize(images->Size());
    // The taller of image and text decides: 32-pixel images with a 14-pixel font give rows of 34.
    // A null list leaves icon size and row height as they were.
    verticalHeader()->setDefaultSectionSize(std::max(images->Size().height(), fontMetrics().height()) + 2);
  }
  viewport()->update();
}

int ColumnListCtrl::FirstSelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  int first = -1;
  // The selection lists cells, so a fully selected row appears once per column, and in no order to
  // rely on; hence the search for the smallest row.
  for (const QModelIndex& index : rows)
    if (first < 0 || index.row() < first) first = index.row();
  return first;
}
