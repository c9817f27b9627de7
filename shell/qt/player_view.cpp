/*
 * Adapts the shared player list to this game: its own background colour and a look-permission item
 * in the context menu. The item's text is chosen as the menu is prepared, and its command posts an
 * answer to a private message target that ignores it, so the permission is left unchanged.
 */
#include "shell/qt/player_view.h"

#include "client/game_client_app.h"
#include "client/qt/column_list_ctrl.h"
#include "client/qt/owner_draw_menu.h"
#include "client/qt/popup_notify_dialog.h"
#include "client/qt/qt_colors.h"
#include "platform/message_target.h"
#include "platform/messaging.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"

// The look answers are not carried out in this game.
class PlayerView::RequestAnswers : public platform::MessageTarget {
 public:
  intptr_t HandleMessage(platform::Message&) override { return 0; }
};

PlayerView::PlayerView(GameClientApp& app, PlayerListHost& host, const PortraitLists* portraits, QWidget* parent)
    : GamePlayerView(app, host, portraits, parent), app_(app), answers_(std::make_unique<RequestAnswers>()) {}

// Defined here because unique_ptr needs the complete RequestAnswers to delete it, and the header
// only declares that class.
PlayerView::~PlayerView() = default;

platform::TargetHandle PlayerView::AnswerTarget() const { return answers_->handle(); }

void PlayerView::OnInitialUpdate() {
  GamePlayerView::OnInitialUpdate();
  QPalette palette = List().palette();
  palette.setColor(QPalette::Base, ToQColor(kListColour));
  List().setPalette(palette);
}

void PlayerView::OnPrepareContextMenu(int row, OwnerDrawMenu& popup) { UpdateLookMenuItem(row, popup); }

void PlayerView::UpdateLookMenuItem(int row, OwnerDrawMenu& popup) {
  const ReportList& rows = List().List();
  // A row outside the list gives user id 0, which leaves the item's text as it was.
  const int32_t userId = row >= 0 && row < rows.RowCount() ? static_cast<int32_t>(rows.RowAt(row).data) : 0;
  if (userId != 0 && app_.IsUserLookerOn(userId) && !app_.IsLookerOn()) {
    const std::string name = rows.ItemText(row, rows.FindColumnByTitle(PlayerList::kNameTitle));
    // The text names what a click would switch to: a user now allowed to look gets the forbidding
    // wording.
    const char* format = Rows().IsLookAllowed(userId) ? "禁止%s看牌" : "允许%s看牌";
    popup.SetItemText(kCmdAllowLook, platform::ToQString(platform::Format(format, name.c_str())), 0);
  }
  // The look permission is not carried out in this game.
  popup.EnableItem(kCmdAllowLook, false);
}

void PlayerView::OnMenuCommand(uint32_t command) {
  if (command == kCmdAllowLook) return OnToggleLookPermission();
  GamePlayerView::OnMenuCommand(command);
}

void PlayerView::OnToggleLookPermission() {
  const int32_t userId = LastUserId();
  // The user may have left the list since the menu was opened; then nothing is posted.
  if (List().List().FindItemByData(userId) < 0) return;
  // Carries the opposite of the present state: 0 when looking is allowed, 1 when it is not.
  platform::PostMessage(AnswerTarget(), UM_REQUEST_ANSWER, static_cast<uintptr_t>(userId),
                        Rows().IsLookAllowed(userId) ? 0 : 1);
}
