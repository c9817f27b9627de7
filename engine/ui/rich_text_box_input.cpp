// The box's messages: mouse and keys, its commands, links, copying, the
// right-click menu and pictures by address.

#include <algorithm>

#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/core/input_event.h"
#include "engine/core/input_event_block.h"
#include "engine/resource/image_download.h"
#include "engine/resource/resource_manager.h"
#include "engine/ui/chat_markup_url.h"
#include "engine/ui/rich_text_box.h"
#include "platform/desktop.h"
#include "engine/ui/rich_text_images.h"
#include "platform/file.h"

namespace {

constexpr const char* kHandCursor = "IDC_HAND";
constexpr uint32_t kKeyC = 67;
// The picture file format the image folder keeps.
constexpr int kSavedCoding = 6;

}  // namespace

// Works in two stages. The first switch only reads the message's data and answers 1, even when an
// input event carries no input block. The second takes an owned block out of the message, also for
// codes it does not know, so a subclass must read the data of its own codes before calling this.
int RichTextBox::OnMessage(EngineMessage* msg) {
  const auto* input = msg->data.As<InputEventData>();
  switch (msg->code) {
    case kEvMove:
      if (input != nullptr) OnMouseMove(input->block);
      return 1;
    case kEvLeftDown:
      if (input != nullptr) OnLeftDown(input->block);
      return 1;
    case kEvDoubleClick:
      if (input != nullptr) OnDoubleClick(input->block);
      return 1;
    case kEvLeftDrag:
      if (input != nullptr) OnDragSelect(input->block);
      return 1;
    case kEvKeyDown:
      if (input != nullptr) OnKeyDown(input->block);
      return 1;
    case RTB_REDRAW:
      Render();
      return 1;
    case RTB_COPY:
      CopySelection();
      return 1;
    case RTB_POPUP_MENU:
      if (input != nullptr) ShowPopupMenu(input->block.x, input->block.y);
      return 1;
    default:
      break;
  }
  // These four answer 0; an owned block they were sent is taken and freed
  // here, so that answer never leaks it.
  std::unique_ptr<DataBlock> data = msg->data.Take();
  // A block the message does not own is not taken; it is only borrowed through Get and not freed
  // here.
  DataBlock* block = data ? data.get() : msg->data.Get();
  switch (msg->code) {
    case RTB_SCROLL_TO:
      if (auto* scroll = dynamic_cast<RichTextScrollBlock*>(block)) {
        // Bar positions start at 0 and layout positions at Origin(): with an origin of 500, bar
        // position 40 becomes ScrollTo(540).
        ScrollTo(layout_.Origin() + scroll->position);
      }
      return 0;
    case RTB_CLEAR:
      Clear();
      return 0;
    case RTB_OPEN_LINK_AT:
      if (auto* at = dynamic_cast<RichTextGlyphBlock*>(block)) {
        OpenLinkAt(at->glyph);
      }
      return 0;
    case RTB_OPEN_URL:
      if (auto* url = dynamic_cast<OpenUrlBlock*>(block)) {
        OpenLink(url->url);
      }
      return 0;
    default:
      return 1;
  }
}

// With the text area at (100, 50) and the view's top at 300, scene point (130, 70) becomes (30,
// 320). Nothing is clamped, so a point left of the area gives a negative x.
TextPoint RichTextBox::PointToText(int x, int y) const {
  const platform::Rect area = GetTextRect();
  return {x - area.left, y - area.top + layout_.ViewTop()};
}

// ---- Links ----

void RichTextBox::SetLink(uint32_t linkId) {
  if (linkId == hoveredLink_) return;
  if (auto* old = dynamic_cast<LinkButton*>(GetObjectById(hoveredLink_))) old->OnLeave();
  hoveredLink_ = linkId;
  if (auto* link = dynamic_cast<LinkButton*>(GetObjectById(linkId))) link->OnEnter();
}

// A text link gets the hand cursor from the box. A link button gets OnMove on each move, with its
// cursor left to the button, and anywhere else the arrow returns and the hovered link is left.
void RichTextBox::OnMouseMove(const InputEventBlock& input) {
  const TextPoint p = PointToText(input.x, input.y);
  const GlyphRecord* g = layout_.GlyphAt(p.x, p.y);
  if (g != nullptr && (g->flags & kGlyphTextLink)) {
    SetCursorByName(kHandCursor);
    return;
  }
  auto* link = g != nullptr && (g->flags & kGlyphObjectLink) && g->object > 0
                   ? dynamic_cast<LinkButton*>(GetObjectById(uint32_t(g->object)))
                   : nullptr;
  if (link != nullptr) {
    SetLink(link->GetControlId());
    link->OnMove();
    return;
  }
  SetCursorByName(kArrowCursor);
  SetLink(0);
}

void RichTextBox::OpenLinkAt(size_t glyph) {
  // An empty address is taken to mean that the glyph has no text link.
  std::string address = TextLinkAt(layout_, glyph);
  if (!address.empty()) OpenLink(address);
}

// Markup and messages both reach this: the address is checked again here,
// where it leaves the program.
void RichTextBox::OpenLink(std::string_view address) {
  platform::Desktop* desktop = platform::GetDesktop();
  if (desktop != nullptr && IsOpenableUrl(address)) desktop->OpenUrl(address);
}

// ---- Mouse and keys ----

void RichTextBox::OnLeftDown(const InputEventBlock& input) {
  SetCapture();
  const TextPoint p = PointToText(input.x, input.y);
  const size_t index = layout_.GlyphIndexAt(p.x, p.y);
  // An index at or past the glyph count means that the click hit no glyph.
  if (index < layout_.Glyphs().size()) {
    const GlyphRecord& g = layout_.Glyphs()[index];
    if (g.flags & kGlyphTextLink) {
      OpenLinkAt(index);
    } else if ((g.flags & kGlyphObjectLink) && g.object > 0) {
      if (auto* link = dynamic_cast<LinkButton*>(GetObjectById(uint32_t(g.object)))) link->OnClick();
    }
  }
  if (style_ & kRtbSelectable) {
    // A click on a link acts first and still starts a selection. Both ends begin at the clicked
    // point, and OnDragSelect later moves only the end.
    selection_ = {p, p, true};
    DrawSelection();
  }
}

// Points above or below the text are pulled to its top left or bottom right corner. With an area
// from (100, 50) to (400, 250), y 20 gives (100, 50) and y 300 gives (399, 249). Landing on the
// first or last row scrolls one line, so dragging on past the edge keeps scrolling.
void RichTextBox::OnDragSelect(const InputEventBlock& input) {
  if (!(style_ & kRtbSelectable) || !selection_.active) return;
  const platform::Rect area = GetTextRect();
  int x = input.x;
  int y = input.y;
  if (y < area.top) {
    x = area.left;
    y = area.top;
  } else if (y >= area.bottom) {
    x = area.right - 1;
    y = area.bottom - 1;
  }
  x = std::clamp(x, area.left, area.right - 1);
  if (y == area.top) {
    LineUp();
    // Read after LineUp, so the end lies in the view as it is after the scroll.
    selection_.end.y = layout_.ViewTop();
  } else if (y == area.bottom - 1) {
    LineDown();
    // The last row of the page: a view top of 300 and a page of 200 give 499.
    selection_.end.y = layout_.ViewTop() + layout_.GetPageHeight() - 1;
  } else {
    selection_.end.y = PointToText(x, y).y;
  }
  selection_.end.x = x - area.left;
  DrawSelection();
}

void RichTextBox::OnDoubleClick(const InputEventBlock& input) {
  if (!(style_ & kRtbSelectable)) return;
  // Switched off first, so a double click that hits no glyph ends the selection instead of keeping
  // the old one.
  selection_.active = false;
  const TextPoint p = PointToText(input.x, input.y);
  const size_t index = layout_.GlyphIndexAt(p.x, p.y);
  if (index < layout_.Glyphs().size()) selection_ = ParagraphAt(layout_, index);
  DrawSelection();
}

void RichTextBox::OnKeyDown(const InputEventBlock& input) {
  platform::Desktop* desktop = platform::GetDesktop();
  // The event gives only the key, so the state of Control is asked from the desktop. Without an
  // active selection the clipboard stays as it is.
  if (input.keyHeld == kKeyC && selection_.active && desktop != nullptr && desktop->IsControlKeyDown()) {
    CopySelection();
  }
}

void RichTextBox::CopySelection() {
  platform::Desktop* desktop = platform::GetDesktop();
  if (!selection_.active || desktop == nullptr) return;
  desktop->SetClipboardText(SelectedText(layout_, selection_, [this](int32_t object) { return ObjectCopyText(object); }));
}

std::string RichTextBox::GetKeptText() const {
  // Uses the same object texts as CopySelection, over the whole range of kept glyphs.
  return GlyphText(layout_, 0, layout_.Glyphs().size(), [this](int32_t object) { return ObjectCopyText(object); });
}

std::string RichTextBox::ObjectCopyText(int32_t object) const {
  auto* item = dynamic_cast<EmbeddedItem*>(GetObjectById(uint32_t(object)));
  // An object that is gone, or is not an EmbeddedItem, adds nothing to the copy.
  return item != nullptr ? item->GetDisplayText() : std::string();
}

// ---- Menu ----

void RichTextBox::ShowPopupMenu(int x, int y) {
  Entity* frame = GetFrameCanvas();
  if (popup_ == nullptr || frame == nullptr) return;
  // Where the menu would cross the box's right or bottom edge it ends there.
  if (x + popup_->Width() > frame->GetRight()) x = frame->GetRight() - popup_->Width();
  if (y + popup_->Height() > frame->GetBottom()) y = frame->GetBottom() - popup_->Height();
  popup_->PopupAt(x, y, selection_.active);
}

// ---- Pictures by address ----

int RichTextBox::LoadUrlImage(const UrlImageRequest& request) {
  ResourceManager* manager = GetResourceManager();
  if (manager == nullptr || request.name.empty()) return 0;
  // Comes before the address check, so a name already registered succeeds whatever its address.
  if (manager->FindImageRecord(request.name) != 0) return 1;
  if (!IsOpenableUrl(request.url)) return 0;
  return FetchUrlImage(request);
}

int RichTextBox::FetchUrlImage(const UrlImageRequest& request) {
  ImageDecoder decoder;
  std::optional<DownloadedImage> picture = DownloadImage(decoder, request.url);
  // A failed download registers nothing, so a later request for the same name tries again.
  return picture ? StoreUrlImage(request, std::move(*picture)) : 0;
}

int RichTextBox::StoreUrlImage(const UrlImageRequest& request, DownloadedImage picture) {
  ResourceManager* manager = GetResourceManager();
  if (manager == nullptr) return 0;
  // Checked again because another picture may have taken the name since the request was made. The
  // first one stays, and this one is neither registered nor saved.
  if (manager->FindImageRecord(request.name) != 0) return 1;
  if (RegisterDownloadedImage(*manager, request.name, std::move(picture)) == 0) return 0;
  // The picture was moved into the registration, so the image to save is looked up by name.
  const EngineImage* image = manager->GetImageByName(request.name);
  // The saved file is named by the markup: only plain names reach the folder.
  if (request.save && image && IsSafeImageName(request.name) && !imageFolder_.empty()) {
    platform::MakeDirectories(std::string_view(imageFolder_));
    // The path is joined without a separator, so the folder must end in one: "pics/" and "a" give
    // "pics/a.pps". The result of saving is not used; the call still returns 1.
    SaveImagePps(*image, imageFolder_ + request.name + ".pps", kSavedCoding);
  }
  return 1;
}
