/*
 * Connects the list widget to PlayerList, which fills the rows and carries out the commands, while
 * this view turns clicks and key presses into row numbers. A double click or a context menu first
 * stores its row and user id. The menu is then built from the row's texts and shown, and the
 * chosen command goes to the stored user, not to the row. Most steps pass through virtual methods,
 * so a derived pane can change them.
 */
#include "client/qt/game_player_view.h"

#include <QContextMenuEvent>
#include <QHeaderView>

#include "client/game_client_app.h"
#include "client/qt/column_list_ctrl.h"
#include "client/qt/gui_fonts.h"
#include "client/qt/owner_draw_menu.h"
#include "client/qt/owner_draw_popup.h"
#include "client/qt/portrait_lists.h"
#include "platform/qt/qt_text.h"

// rows_ takes its list from list_, so list_ must stay declared before it.
GamePlayerView::GamePlayerView(GameClientApp& app, PlayerListHost& host, const PortraitLists* portraits,
                               QWidget* parent)
    : QWidget(parent),
      app_(app),
      portraits_(portraits),
      list_(new ColumnListCtrl(this)),
      rows_(app, list_->List(), host) {
  list_->AddExtendedStyle(ColumnListCtrl::kFullRowSelect);
  if (portraits_ != nullptr) list_->SetImageList(app.IsSmallScreen() ? &portraits_->Small() : &portraits_->Large());
  QFont bold = DefaultGuiFont();
  bold.setWeight(QFont::Bold);
  list_->Model().SetFonts(DefaultGuiFont(), bold);
  // Bold and colour are asked from rows_ by row number through this callback, so the view keeps no
  // copy of them.
  list_->Model().SetRowLook([this](int row) { return RowLook{rows_.IsOwnRow(row), rows_.RowColor(row)}; });
  connect(list_, &QAbstractItemView::clicked, this, [this] { OnRowClicked(list_->currentIndex().row()); });
  connect(list_, &QAbstractItemView::doubleClicked, this, [this] {
    Remember(list_->currentIndex().row());
    OnRowDoubleClicked(lastRow_);
  });
}

GamePlayerView::~GamePlayerView() = default;

void GamePlayerView::resizeEvent(QResizeEvent*) { list_->setGeometry(0, 0, width(), height()); }

void GamePlayerView::OnInitialUpdate() { rows_.ReadUserColors(); }

void GamePlayerView::SetupColumns() { rows_.SetupColumns(); }

int GamePlayerView::OnGameEntered() {
  // The columns must exist before the rows are filled in.
  SetupColumns();
  rows_.OnGameEntered();
  return 0;
}

void GamePlayerView::OnUserJoined(const PlayerRecord& record) { rows_.OnUserJoined(record); }
void GamePlayerView::UpdatePlayerResults(std::span<const uint8_t> result) { rows_.UpdatePlayerResults(result); }
void GamePlayerView::AddUserRow(const PlayerRecord& record) { rows_.AddUserRow(record); }
void GamePlayerView::RemoveUserRow(const PlayerRecord& record) { rows_.RemoveUserRow(record); }
void GamePlayerView::RemoveUser(const PlayerRecord& record) { rows_.RemoveUser(record); }
void GamePlayerView::UpdateScoreRows(std::span<const uint8_t> data) { rows_.UpdateScoreRows(data); }
void GamePlayerView::RefillPlayerRows() { rows_.RefillPlayerRows(); }
void GamePlayerView::ShowRequestPopup(int32_t userId) { rows_.ShowRequestPopup(userId); }

void GamePlayerView::OnRowClicked(int row) { rows_.OnRowClicked(row); }
void GamePlayerView::OnRowDoubleClicked(int row) { rows_.OnRowDoubleClicked(row); }

// A row outside the list is stored as given, but its user id becomes 0.
void GamePlayerView::Remember(int row) {
  lastRow_ = row;
  lastUserId_ = row >= 0 && row < list_->List().RowCount() ? static_cast<int32_t>(list_->List().RowAt(row).data) : 0;
}

void GamePlayerView::BuildContextMenu(int row, OwnerDrawMenu& menu) {
  // On an early return the menu may have no popup, which ShowContextMenu checks again before
  // showing it.
  if (!menu.LoadMenuById(kPlayerMenuResource)) return;
  OwnerDrawMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  const PlayerMenuTexts texts = rows_.MenuTextsFor(row);
  const QString name = platform::ToQString(texts.displayName);
  // The greeting entry shows the player's name and portrait; without portrait lists it gets the
  // name alone.
  popup->ModifyItem(&name, kCmdPlayerHello, portraits_ != nullptr ? &portraits_->Small() : nullptr,
                    texts.portraitImage);
  popup->SetDefaultItem(kCmdPlayerDetails);
  popup->SetItemText(kCmdPlayerLevel, platform::ToQString(texts.level), 0);
  popup->SetItemText(kCmdPlayerScore, platform::ToQString(texts.score), 0);
  popup->SetItemText(kCmdPlayerSilver, platform::ToQString(texts.silver), 0);
  if (texts.silverFirst) {
    // Moves the silver entry to the level entry's place. The old one is removed first so that the
    // command id does not occur twice, and the text is given again because it went with the
    // removed item.
    popup->RemoveItem(kCmdPlayerSilver, 0);
    popup->InsertItem(kCmdPlayerLevel, 0, kCmdPlayerSilver, platform::ToQString(texts.silver));
  }
  popup->EnableItem(kCmdCallPlayer, texts.callEnabled);
  // Called last, so a derived pane finds the standard items complete.
  OnPrepareContextMenu(row, *popup);
}

void GamePlayerView::OnPrepareContextMenu(int, OwnerDrawMenu&) {}

void GamePlayerView::ShowContextMenu(int row, QPoint screenPoint) {
  OwnerDrawMenu menu;
  BuildContextMenu(row, menu);
  OwnerDrawMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  const uint32_t command = TrackPopupMenu(*popup, screenPoint, false, this);
  // The popup returns the chosen command, with 0 meaning that nothing was chosen.
  if (command != 0) OnMenuCommand(command);
}

void GamePlayerView::OnMenuCommand(uint32_t command) { rows_.OnCommand(command, lastUserId_); }

void GamePlayerView::contextMenuEvent(QContextMenuEvent* event) {
  QPoint screen = event->globalPos();
  int row = -1;
  // A menu opened by key belongs to the first selected row, wherever the mouse is, and without a
  // selection there is none.
  if (event->reason() == QContextMenuEvent::Keyboard) {
    row = list_->FirstSelectedRow();
    if (row < 0) return;
    const QModelIndex first = list_->model()->index(row, 0);
    const QRect cell = list_->visualRect(first);
    // Spans the visible width, not just the first cell, so the menu opens mid-line. A viewport 400
    // wide with a cell at top 60 and height 20 gives the point (199, 69).
    const QRect line(0, cell.top(), list_->viewport()->width(), cell.height());
    screen = list_->viewport()->mapToGlobal(line.center());
  } else {
    const QPoint inList = list_->mapFrom(this, event->pos());
    if (!list_->rect().contains(inList)) {
      // Outside the list the event is left for the parent widget.
      event->ignore();
      return;
    }
    // Nothing over the header or below the last row.
    const QHeaderView* header = list_->horizontalHeader();
    // Compares in the list's coordinates: the right side is the lower edge of the header.
    if (inList.y() < header->mapTo(list_, QPoint(0, header->height())).y()) return;
    // rowAt expects viewport coordinates, which begin below the header, so the point is mapped
    // again.
    row = list_->rowAt(list_->viewport()->mapFrom(this, event->pos()).y());
    if (row < 0) return;
  }
  // Must come before the menu is shown, because OnMenuCommand acts on the user id stored here.
  Remember(row);
  ShowContextMenu(row, screen);
}
