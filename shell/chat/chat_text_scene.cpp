/*
 * Lays out one rich text box in the window and keeps it in step with the scroll bar. ClearScreen
 * builds the box and its menu; until then text and scroll calls return early. Each append or clear
 * goes through UpdateScrollBar, which compares text and page height, shows or hides the bar and
 * has OnResized change the box's width to match. Line, page and wheel scrolling move the box first
 * and copy its position to the bar; a thumb drag sets the bar first.
 */
#include "shell/chat/chat_text_scene.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "client/game_client_app.h"
#include "engine/render/engine_screen.h"
#include "shell/chat/chat_popup_menu.h"
#include "shell/chat/chat_rich_text.h"

namespace {

constexpr int kExtraScrollHeight = 12;
constexpr int kBoxParameter = 512;
constexpr int kPagesBeforeShortThumb = 15;

}  // namespace

ChatTextScene::ChatTextScene() = default;
ChatTextScene::~ChatTextScene() = default;

void ChatTextScene::OnAttachHost() { Screen().SetBackgroundColor(0xFFFFFF, 1); }

void ChatTextScene::ClearScreen() {
  WindowScene::ClearScreen();
  const platform::Rect area = GetClientRect();
  box_ = World().RegisterObject(std::make_unique<ChatRichText>());
  box_->Create(area.Width(), area.Height(), kChatRichTextStyle, kBoxParameter);
  box_->Show();
  box_->MoveTo(area.Width() / 2, area.Height() / 2);
  box_->SetFontHeight(ChatRichText::kFontHeight);
  box_->SetExtraScrollHeight(kExtraScrollHeight);
  box_->SetBackgroundImage("lq聊天框背景");
  box_->SetImageFolder(GameClientApp::GetProgramDir() + "skins\\TempImage\\");
  // The colour takes the picture's place.
  box_->SetBackgroundColour(kPageColour);
  // The menu reads the box's world and control record, so the box must be registered and created
  // before this.
  menu_ = std::make_unique<ChatPopupMenu>(*box_);
  box_->SetPopupMenu(menu_.get());
}

// Equal heights count as overflow, matching the `<` test in UpdateScrollBar; if the two disagreed,
// the text width and the bar's visibility would too. The box must exist.
bool ChatTextScene::Overflows() const { return box_->GetTextHeight() >= box_->GetPageHeight(); }

void ChatTextScene::OnResized() {
  if (box_ == nullptr) return;
  const platform::Rect area = GetClientRect();
  const int width = Overflows() ? std::max(0, area.Width() - kScrollBarWidth) : area.Width();
  // MoveTo takes the centre: an area 400 wide with overflowing text leaves 383, centred at 191.
  box_->MoveTo(width / 2, area.Height() / 2);
  box_->Resize(width, area.Height());
}

void ChatTextScene::AppendText(std::string_view markup) {
  if (box_ == nullptr) return;
  box_->SelectDefaultFont();
  box_->AppendText(markup);
  // A change of the bar changes the text width, and rewrapping can change the text height, so the
  // bar needs its range set again after the scroll.
  if (UpdateScrollBar()) {
    box_->ScrollToEnd();
    UpdateScrollBar();
  }
}

void ChatTextScene::ClearText() {
  if (box_ == nullptr) return;
  box_->Clear();
  UpdateScrollBar();
}

bool ChatTextScene::UpdateScrollBar() {
  if (box_ == nullptr || bar_ == nullptr) return false;
  const int textHeight = box_->GetTextHeight();
  if (textHeight < box_->GetPageHeight()) {
    if (!bar_->IsShown()) return false;
    // OnResized judges by text height and not by the bar, so it can give back the 17 pixels before
    // the bar is hidden.
    OnResized();
    bar_->SetShown(false);
    return true;
  }
  const bool appeared = !bar_->IsShown();
  if (appeared) {
    OnResized();
    bar_->SetShown(true);
  }
  const int visible = box_->GetVisibleHeight();
  // Keeps the thumb from shrinking below about a fifteenth of the range: with 200 visible, a text
  // of 3000 has page 200, but one of 4000 has page 266.
  const int page = textHeight > kPagesBeforeShortThumb * visible ? textHeight / kPagesBeforeShortThumb : visible;
  bar_->SetRange(textHeight, page, box_->GetScrollPos());
  return appeared;
}

void ChatTextScene::OnScroll(ChatScrollCode code, int position) {
  if (box_ == nullptr || bar_ == nullptr) return;
  switch (code) {
    case ChatScrollCode::kLineUp: box_->LineUp(); break;
    case ChatScrollCode::kLineDown: box_->LineDown(); break;
    case ChatScrollCode::kPageUp: box_->PageUp(); break;
    case ChatScrollCode::kPageDown: box_->PageDown(); break;
    case ChatScrollCode::kEnd: return;
    case ChatScrollCode::kThumb: {
      bar_->SetPosition(position);
      // The bar stops at maximum minus page, and the page may exceed the visible height. With
      // 4000, 266 and 200, the last position 3734 must add 266 to reach the text's end; adding 200
      // would stop at 3934.
      const bool atEnd = position >= bar_->GetMaximum() - bar_->GetPage();
      box_->ScrollBottomTo(position + (atEnd ? bar_->GetPage() : box_->GetVisibleHeight()));
      return;
    }
  }
  bar_->SetPosition(box_->GetScrollPos());
}

void ChatTextScene::OnWheel(int delta) {
  if (box_ == nullptr) return;
  // Division drops a partial notch and nothing is carried over: 119 gives no lines, -240 gives six
  // lines down.
  const int notches = delta / 120;
  const int lines = std::abs(notches) * kLinesPerNotch;
  if (lines > 2) {
    for (int i = 0; i < lines; ++i) {
      if (notches > 0) box_->LineUp();
      else box_->LineDown();
    }
  }
  if (bar_ != nullptr) bar_->SetPosition(box_->GetScrollPos());
}
