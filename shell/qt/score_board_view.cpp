/*
 * Shows one of two pages under a painted tab strip: the advert browser on tab 0 and the score list
 * on tab 1. Mouse moves and presses on the strip both lead to SelectTab, which starts a timer for
 * the score page; OnTabTimer returns to the advert once the cursor has left. Round results and
 * player names go into the score list whichever page is showing.
 */
#include "shell/qt/score_board_view.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "client/domain_list.h"
#include "client/lobby_paths.h"
#include "client/qt/column_list_ctrl.h"
#include "client/qt/gui_fonts.h"
#include "client/qt/qt_colors.h"
#include "platform/qt/qt_text.h"
#include "shell/advert_html_ctrl.h"
#include "shell/hook_game_app.h"

namespace {

constexpr ColorRef kStripColour = 0x7F5C54;
constexpr ColorRef kSelectedColour = 0x9B7066;
constexpr ColorRef kUnselectedColour = 0x896454;
constexpr ColorRef kListColour = 0xCFE8CC;
constexpr int kRowHeight = 27;
constexpr int kAdvertItem = 135;
const char* const kTabTitles[] = {"岚栖坊", "战绩榜"};

QFont TabFont(bool bold) {
  QFont font = DefaultGuiFont();
  font.setBold(bold);
  return font;
}

std::vector<int> TabWidths() {
  // Measured in bold, the selected tab's font, so a title still fits when its tab is chosen and
  // the widths need not change. The 10 is room around the text.
  const QFontMetrics metrics(TabFont(true));
  std::vector<int> widths;
  for (const char* title : kTabTitles) widths.push_back(metrics.horizontalAdvance(platform::ToQString(title)) + 10);
  return widths;
}

}  // namespace

ScoreBoardView::ScoreBoardView(HookGameApp& app, QWidget* parent)
    : QWidget(parent), app_(app), list_(new ColumnListCtrl(this)), scores_(list_->List()), tabs_(TabWidths()) {
  // Without tracking Qt reports moves only while a button is held, and hovering could not change
  // the tab.
  setMouseTracking(true);
  list_->AddExtendedStyle(ColumnListCtrl::kGridLines | ColumnListCtrl::kFullRowSelect);
  list_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  QPalette palette = list_->palette();
  palette.setColor(QPalette::Base, ToQColor(kListColour));
  list_->setPalette(palette);
  // The browser takes the place of its placeholder.
  auto* placeholder = new QWidget(this);
  placeholder->setObjectName(QString::number(kAdvertItem));
  advert_ = std::make_unique<AdvertHtmlCtrl>(app);
  // Only the lobby's listed domains may show here.
  advert_->SetUrlFilter(true);
  advert_->SetDomainListFile(GetAdvertDomainFile());
  advert_->SetDomainListKey(ReadDomainListKey(app.GetGameIniPath()));
  // The filter's settings are in place before the browser is created. On success the widget is
  // looked up by the item's number as object name, since it has replaced the placeholder.
  if (advert_->CreateFromStatic(kAdvertItem, this)) {
    advertWidget_ = findChild<QWidget*>(QString::number(kAdvertItem), Qt::FindDirectChildrenOnly);
  } else {
    advertWidget_ = placeholder;  // no browser here: the plain placeholder
  }
  ShowSelectedPage();
}

ScoreBoardView::~ScoreBoardView() = default;

std::array<std::string, ScoreBoardList::kChairs> ScoreBoardView::ChairNames() const {
  std::array<std::string, ScoreBoardList::kChairs> names;
  for (int chair = 0; chair < ScoreBoardList::kChairs; ++chair) names[chair] = app_.GetPlayerName(chair);
  return names;
}

void ScoreBoardView::OnGameEntered(const std::string& advertUrl) {
  // The table's stored record is read in again on each entry, with the names of the players now at
  // the chairs.
  scores_.Rebuild(app_.Store().GetLocalTableRecord(), ChairNames());
  if (!advertUrl.empty() && advert_->GetWebView() != nullptr) advert_->NavigateWithPost(advertUrl);
}

void ScoreBoardView::SelectTab(int index, int timerMs) {
  // When Select returns false, page and timer both stay as they are.
  if (!tabs_.Select(index)) return;
  if (index == 1) {
    // The old timer is stopped first, so one at most is running and its time starts over.
    if (tabTimer_ != 0) killTimer(tabTimer_);
    tabTimer_ = startTimer(timerMs);
  }
  ShowSelectedPage();
  update();
}

void ScoreBoardView::OnTabTimer(bool cursorInside) {
  // Qt timers repeat, so this one is stopped before deciding whether to wait again.
  if (tabTimer_ != 0) killTimer(tabTimer_);
  tabTimer_ = 0;
  if (cursorInside) {
    // While the cursor stays inside, the scores remain and the next check comes after the click
    // interval, even if hovering opened the page.
    tabTimer_ = startTimer(kTabTimerClick);
    return;
  }
  // Back to the advert; the timer has nothing left to watch.
  tabs_.Select(0);
  ShowSelectedPage();
  update();
}

void ScoreBoardView::ShowSelectedPage() {
  const bool scores = tabs_.Selected() == 1;
  list_->setVisible(scores);
  if (advertWidget_ != nullptr) advertWidget_->setVisible(!scores);
}

void ScoreBoardView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Both pages fill the same area below the strip; ShowSelectedPage decides which is visible.
  const QRect page(0, ScoreBoardTabs::kStripHeight, width(), height() - ScoreBoardTabs::kStripHeight);
  list_->setGeometry(page);
  if (advertWidget_ != nullptr) advertWidget_->setGeometry(page);
}

void ScoreBoardView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(0, 0, width(), ScoreBoardTabs::kStripHeight, ToQColor(kStripColour));
  painter.setRenderHint(QPainter::Antialiasing, false);
  auto drawTab = [&](int index) {
    const bool selected = index == tabs_.Selected();
    QPolygon polygon;
    for (const ScoreBoardTabs::Point& p : tabs_.Trapezoid(index)) polygon << QPoint(p.x, p.y);
    // Filled, and outlined with the plain black pen.
    painter.setPen(Qt::black);
    painter.setBrush(ToQColor(selected ? kSelectedColour : kUnselectedColour));
    painter.drawPolygon(polygon);
    painter.setPen(Qt::white);
    painter.setFont(TabFont(selected));
    const auto corners = tabs_.Trapezoid(index);
    painter.drawText(QRect(corners[1].x, 0, corners[2].x - corners[1].x, ScoreBoardTabs::kStripHeight),
                     Qt::AlignCenter, platform::ToQString(kTabTitles[index]));
  };
  // The selected tab is drawn last, so it lies over its neighbour wherever the two shapes overlap.
  for (int i = 0; i < tabs_.Count(); ++i)
    if (i != tabs_.Selected()) drawTab(i);
  drawTab(tabs_.Selected());
}

void ScoreBoardView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Hovering selects just as a press does, only with a different timer interval. Below the strip
  // the position is not tested.
  if (at.y() < ScoreBoardTabs::kStripHeight) SelectTab(tabs_.HitTest({at.x(), at.y()}), kTabTimerMove);
}

void ScoreBoardView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (at.y() < ScoreBoardTabs::kStripHeight) SelectTab(tabs_.HitTest({at.x(), at.y()}), kTabTimerClick);
}

void ScoreBoardView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != tabTimer_) return;
  // The rectangle alone would also match when another window covers the board, hence the second
  // test.
  OnTabTimer(rect().contains(mapFromGlobal(QCursor::pos())) && underMouse());
}

void ScoreBoardView::AddRoundColumn(std::span<const uint8_t> bytes) {
  RoundResultRecord result;
  // Bytes that cannot be read as a result record are dropped and the scores stay unchanged.
  if (ReadRecord(bytes, result)) scores_.AddRound(result);
}

void ScoreBoardView::ClickAdvertLink(const std::string& text) { advert_->ClickLinkByText(text); }

void ScoreBoardView::OnAdvertNavigate(const std::string& url) {
  // Without a browser the call does nothing and the placeholder stays.
  if (advert_->GetWebView() != nullptr) advert_->NavigateWithPost(url);
}

void ScoreBoardView::AddPlayerRow(const PlayerRecord& record) {
  scores_.SetPlayer(record.Chair, std::string(RecordText(record.UserName)));
}

// The company changed: the tally starts again.
void ScoreBoardView::RebuildRows(const PlayerRecord& record) {
  // Everything is cleared, and only the record's chair is then set, with an empty name;
  // RefreshRows instead fills in the names of all chairs after the reset.
  scores_.Reset();
  scores_.SetPlayer(record.Chair, "");
}

void ScoreBoardView::RefreshRows() {
  scores_.Reset();
  const auto names = ChairNames();
  for (int chair = 0; chair < ScoreBoardList::kChairs; ++chair) scores_.SetPlayer(chair, names[chair]);
}
