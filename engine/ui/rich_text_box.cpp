/*
 * Builds a text control from a frame canvas with a text canvas, and optionally a selection canvas
 * and a scroll bar, attached to it. Appended markup is scanned into glyphs, its objects become
 * controls, and the layout keeps the glyphs; when the layout drops one, its callback destroys the
 * control that glyph carries. Appending and scrolling only queue a redraw, and Render later paints
 * the page, places the embedded items and updates the bars. Create must run first, because the
 * other steps find the frame through the bound entity. Text canvas, selection canvas, own bar and
 * items are held as ids and looked up at each use.
 */
#include "engine/ui/rich_text_box.h"

#include "engine/core/engine_clock.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/core/input_event.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/rich_text_images.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kTransparent = 0xFF00FF;
constexpr uint32_t kSelectionPen = 0x7CA781;
constexpr double kSelectionAlpha = 0.7;
// The text canvas follows the frame: moved, raised, shown, faded and
// destroyed with it.
constexpr uint32_t kLayerBinding = kBindPosition | kBindZ | kBindRefresh | kBindAlpha | kBindVisible | kBindDestroy;
// Placed items move and rise with the text canvas; they are not its to
// destroy.
constexpr uint32_t kItemBinding = kBindPosition | kBindZ;
// The box's own bar: 20 across, 40 shorter than the page, 10 pixels right of
// the text, read from the bottom up.
constexpr int kBarThickness = 20;
constexpr int kBarShorterBy = 40;
constexpr int kBarGap = 10;
constexpr double kBarAngle = 270.0;
constexpr uint32_t kBarBinding = kBindPosition | kBindZ | kBindRefresh | kBindAlpha | kBindVisible | kBindDestroy;

// The canvas's pixels and the entity's box together.
void ResizeCanvas(Entity& canvas, int width, int height) {
  CanvasEntity::Resize(canvas, width, height);
  canvas.SetSize(width, height);
  canvas.Refresh();
}

}  // namespace

RichTextBox::RichTextBox() {
  // The callback captures this, and parser_ refers to the box too, so a box must stay at the
  // address where it was built.
  layout_.onDrop = [this](const GlyphRecord& g) { DropGlyph(g); };
  parser_.Settings().links = (style_ & kRtbLinks) != 0;
}

Entity* RichTextBox::GetTextCanvas() const {
  return core != nullptr && textId_ != 0 ? core->GetEntity(textId_) : nullptr;
}

Entity* RichTextBox::GetSelectionCanvas() const {
  return core != nullptr && selectionId_ != 0 ? core->GetEntity(selectionId_) : nullptr;
}

// Order matters. BindEntity comes before Resize and SetStyle, which find the frame through it, and
// Resize comes before SetStyle because a new scroll bar takes its length from the layout's page
// height. The given style replaces the default bits, so following the end needs kRtbFollowEnd
// passed in.
void RichTextBox::Create(int width, int height, int32_t style, int32_t parameter) {
  if (core == nullptr || width <= 0 || height <= 0) return;
  parameter_ = parameter;
  Entity* frame = CreateCanvasEntity(4, 0, 0, width + 2, height + 2, kWhite);
  Entity* text = CreateCanvasEntity(4, 0, 0, width, height, kTransparent);
  if (frame == nullptr || text == nullptr) return;
  textId_ = text->GetId();
  core->AttachChildEntity(frame, text, kLayerBinding);
  // Layers above the frame: text at +1, placed items at +2 (set in Render), selection at +3. With
  // the frame at 10 these are 11, 12 and 13, so selection marks lie over the pictures too.
  text->SetLayer(frame->GetLayer() + 1);
  BindEntity(frame);
  Resize(width, height);
  SetStyle(style);
  Clear();
}

// Does nothing when the canvas exists, so SetStyle may call it again for a box that is selectable
// already.
void RichTextBox::MakeSelectionCanvas() {
  Entity* frame = GetFrameCanvas();
  Entity* text = GetTextCanvas();
  if (frame == nullptr || text == nullptr || GetSelectionCanvas() != nullptr) return;
  Entity* selection = CreateCanvasEntity(4, text->GetX(), text->GetY(), text->GetWidth(), text->GetHeight(),
                                         kTransparent);
  if (selection == nullptr) return;
  selectionId_ = selection->GetId();
  // The alpha binding is left out so that fading the frame does not overwrite the selection's own
  // 0.7.
  core->AttachChildEntity(frame, selection, kLayerBinding & ~kBindAlpha);
  selection->SetLayer(frame->GetLayer() + 3);
  selection->SetAlpha(kSelectionAlpha);
  CanvasEntity::SetPenColor(*selection, kSelectionPen);
  if (frame->IsVisible()) selection->Show();
  selection->Refresh();
}

// Replaces the whole set of style bits. Taking kRtbSelectable away leaves the selection canvas and
// its routes in place; OnLeftDown, OnDragSelect and OnDoubleClick test the bit themselves.
void RichTextBox::SetStyle(int32_t style) {
  SetRoute(kEvMove, 0, nullptr);
  if (style & kRtbSelectable) {
    MakeSelectionCanvas();
    for (int event : {kEvLeftDown, kEvLeftDrag, kEvDoubleClick, kEvKeyDown}) SetRoute(event, 0, nullptr);
  }
  if (style & kRtbPopupMenu) {
    SetRoute(kEvRightUp, RTB_POPUP_MENU, nullptr);
  } else if ((style_ & kRtbPopupMenu) && control != nullptr) {
    control->SetRoute(kEvRightUp, 0, 0, nullptr);  // the menu is gone with the style
  }
  // Stored only here: the menu branch above needs the old bits to know whether a route has to be
  // cleared, and UpdateScrollBar below needs the new ones.
  style_ = style;
  parser_.Settings().links = (style & kRtbLinks) != 0;
  parser_.Settings().urlImages = (style & kRtbUrlImages) != 0;
  if (style & kRtbScrollBar) {
    MakeOwnScrollBar();
  } else if (ScrollBar* bar = GetOwnScrollBar()) {
    bar->Destroy();
    ownBarId_ = 0;
  }
  UpdateScrollBar();
}

// The pointer is borrowed: the box does not delete it, so its owner must pass null here before
// destroying the bar. Null is accepted and means no further bar.
void RichTextBox::SetScrollBar(RichTextScrollBar* bar) {
  scrollBar_ = bar;
  UpdateScrollBar();
}

ScrollBar* RichTextBox::GetOwnScrollBar() const {
  return ownBarId_ != 0 ? dynamic_cast<ScrollBar*>(GetObjectById(ownBarId_)) : nullptr;
}

// Keeps an existing bar. The id is stored only once the new bar is known to have an entity, so a
// failed one is destroyed and leaves ownBarId_ as it was.
void RichTextBox::MakeOwnScrollBar() {
  Entity* frame = GetFrameCanvas();
  if (frame == nullptr || GetOwnScrollBar() != nullptr) return;
  auto* bar = core->RegisterObject(std::make_unique<ScrollBar>());
  Entity* anchor = bar->GetBoundEntity();
  if (anchor == nullptr) {
    bar->Destroy();
    return;
  }
  ownBarId_ = bar->GetControlId();
  // The bar reports to this box with RTB_SCROLL_TO. A page of 240 gives a length of 200; a page of
  // 40 or less gives 1, never zero or below.
  bar->Setup(GetControlId(), RTB_SCROLL_TO, kBarThickness, std::max(1, layout_.GetPageHeight() - kBarShorterBy));
  // Finds the bar through ownBarId_, so it has to follow the assignment above.
  PlaceOwnScrollBar();
  bar->RotateTo(kBarAngle);
  bar->SetLayer(frame->GetLayer() + 1);
  if (!frame->IsVisible()) bar->Hide();
  core->AttachChildEntity(frame, anchor, kBarBinding);
}

void RichTextBox::PlaceOwnScrollBar() {
  ScrollBar* bar = GetOwnScrollBar();
  Entity* text = GetTextCanvas();
  if (bar != nullptr && text != nullptr) bar->MoveTo(GetTextRect().right + kBarGap, text->GetY());
}

// One line step is the base font height and a page step is three of them. The owner's bar gets the
// full text height and page, while the box's own bar gets only the part that scrolls.
void RichTextBox::UpdateScrollBar() {
  if (!(style_ & kRtbScrollBar)) return;
  const int line = base_.height;
  const int position = layout_.GetScrollPos();
  const int range = layout_.GetTextHeight();
  const int page = layout_.GetVisibleHeight();
  if (scrollBar_ != nullptr) scrollBar_->SetRange(position, range, page, line, 3 * line);
  ScrollBar* bar = GetOwnScrollBar();
  if (bar == nullptr) return;
  // The bar's thumb travels its track less its own length over the bar's
  // whole range, so the bar is given the part of the text that scrolls: its
  // positions are then the box's, and the thumb stands where the view is,
  // as long as the page is of the text.
  const int scrollable = range - page;
  if (scrollable > 0) {
    // With 1000 of text and a page of 200, the range is 800 and the thumb 200 * 800 / 1000 = 160.
    // The product is taken in 64 bits because tall texts could overflow an int.
    bar->SetRange(position, scrollable, static_cast<int>(int64_t(page) * scrollable / range), line, 3 * line);
  } else {
    bar->SetRange(0, 1, 1, line, 3 * line);  // all of it in view: a thumb of no length
  }
}

// Goes through SetStyle so that the style bit and the parser's setting stay equal. Text appended
// earlier is not scanned again.
void RichTextBox::EnableLinks(bool on) {
  SetStyle(on ? style_ | kRtbLinks : style_ & ~kRtbLinks);
}

void RichTextBox::PaintBackground() {
  Entity* frame = GetFrameCanvas();
  if (frame == nullptr) return;
  CanvasEntity::Clear(*frame);
  // The picture needs both the style bit and a name; otherwise the cleared frame shows its fill
  // alone.
  if ((style_ & kRtbBackgroundImage) && !background_.empty()) {
    FrameRect picture;
    GetFrameRect(&picture, background_, 0);
    CanvasEntity::DrawImage(*frame, 0, 0, picture.picture, 0, 0, 0.0, 1.0, kTransparent);
  }
  frame->Refresh();
}

// Changes the frame alone; text canvas and layout keep their size. A later Resize gives the frame
// the text's size again.
void RichTextBox::SetFrameSize(int width, int height) {
  Entity* frame = GetFrameCanvas();
  if (frame == nullptr || width <= 0 || height <= 0) return;
  ResizeCanvas(*frame, width, height);
  PaintBackground();
}

void RichTextBox::SetBackgroundColour(uint32_t colour) {
  // The colour and image bits exclude each other. The picture's name is kept, but PaintBackground
  // ignores it while the image bit is off.
  style_ = (style_ | kRtbBackgroundColour) & ~kRtbBackgroundImage;
  if (Entity* frame = GetFrameCanvas()) CanvasEntity::SetFillColor(*frame, colour);
  PaintBackground();
}

void RichTextBox::SetBackgroundImage(std::string_view name) {
  style_ = (style_ | kRtbBackgroundImage) & ~kRtbBackgroundColour;
  background_ = name;
  PaintBackground();
}

// The canvases are resized before the clip is updated and the page drawn, since both read the text
// canvas, and the layout is resized before Render so the page drawn is the new one. The bar moves
// last, to the new right edge. Sizes of zero or less change nothing.
void RichTextBox::Resize(int width, int height) {
  Entity* frame = GetFrameCanvas();
  Entity* text = GetTextCanvas();
  if (frame == nullptr || text == nullptr || width <= 0 || height <= 0) return;
  ResizeCanvas(*frame, width, height);
  ResizeCanvas(*text, width, height);
  if (Entity* selection = GetSelectionCanvas()) ResizeCanvas(*selection, width, height);
  PaintBackground();
  layout_.Resize(width, height);
  UpdateTextClip();
  Render();
  PlaceOwnScrollBar();
}

void RichTextBox::SetMaxLines(int lines) {
  layout_.SetMaxLines(lines);
  RequestRedraw();
}

void RichTextBox::SetFontHeight(int height) {
  // The height is also the scroll bars' line step from the next UpdateScrollBar on.
  if (height > 0) base_.height = height;
}

// Pure black, 0, is stored as the near-black 0x010101, so a colour set here is never 0.
void RichTextBox::SetTextColour(uint32_t colour) { base_.colour = colour == 0 ? 0x010101 : colour; }

platform::Rect RichTextBox::GetTextRect() const {
  Entity* text = GetTextCanvas();
  if (text == nullptr) return {};
  return {text->GetLeft(), text->GetTop(), text->GetRight(), text->GetBottom()};
}

// The clip rectangle is in scene coordinates, so the placed items need a new one after each move.
void RichTextBox::MoveBy(int dx, int dy) {
  EngineControl::MoveBy(dx, dy);
  UpdateTextClip();
}

void RichTextBox::MoveTo(int x, int y) {
  EngineControl::MoveTo(x, y);
  UpdateTextClip();
}

// Placed items are clipped to the text area, so a picture half out of the
// view shows only its inside part.
void RichTextBox::UpdateTextClip() {
  platform::Rect clip = GetTextRect();
  for (uint32_t id : placed_) {
    auto* item = dynamic_cast<EngineControl*>(GetObjectById(id));
    if (item != nullptr) item->SetClipRect(clip);
  }
}

// ---- Appending ----

void RichTextBox::AppendText(std::string_view text) {
  if (text.empty() || GetFrameCanvas() == nullptr) return;
  AddParsed(parser_.Scan(text, base_));
}

// Turns parser output into kept glyphs. A glyph's object starts as an index into run.objects and
// must become a control id before Append, because DropGlyph and Render read it as one. If the
// objects became controls 501 and 502, index 1 turns into 502; an index out of range turns into 0,
// and a negative one stays, both meaning no object.
void RichTextBox::AddParsed(MarkupRun run) {
  if (run.glyphs.empty()) return;
  std::vector<uint32_t> ids;
  ids.reserve(run.objects.size());
  for (const MarkupObject& object : run.objects) ids.push_back(MakeObject(object));
  for (GlyphRecord& g : run.glyphs) {
    if (g.object >= 0) g.object = size_t(g.object) < ids.size() ? int32_t(ids[size_t(g.object)]) : 0;
  }
  layout_.Append(run.glyphs);
  if (style_ & kRtbFollowEnd) layout_.FollowEnd();
  RequestRedraw();
}

// The control becomes one glyph of its entity's size, and from then on the box destroys it when
// that glyph is dropped. Render places it only if it is an EmbeddedItem.
void RichTextBox::AppendControl(uint32_t controlId) {
  auto* item = dynamic_cast<EngineControl*>(GetObjectById(controlId));
  Entity* e = item != nullptr ? item->GetBoundEntity() : nullptr;
  if (e == nullptr || GetFrameCanvas() == nullptr) return;
  GlyphRecord g;
  g.flags = kGlyphControl;
  g.width = uint16_t(std::clamp(e->GetWidth(), 0, ChatMarkupParser::kMaxObjectSize));
  g.height = uint16_t(std::clamp(e->GetHeight(), 0, ChatMarkupParser::kMaxObjectSize));
  g.object = int32_t(controlId);
  layout_.Append({g});
  if (style_ & kRtbFollowEnd) layout_.FollowEnd();
  RequestRedraw();
}

uint32_t RichTextBox::MakeObject(const MarkupObject& object) {
  if (core == nullptr) return 0;
  const uint32_t self = GetControlId();
  if (object.kind == MarkupObjectKind::kLink) {
    LinkButton* link = core->RegisterObject(std::make_unique<LinkButton>());
    link->Create(object.address, object.tip, self);
    return link->GetControlId();
  }
  EmbeddedItem* item = core->RegisterObject(std::make_unique<EmbeddedItem>());
  uint32_t id = 0;
  switch (object.kind) {
    case MarkupObjectKind::kPicture: {
      FrameRect frame;
      GetFrameRect(&frame, object.picture, object.frame);
      id = item->CreateImage(frame, object.width, object.height);
      break;
    }
    case MarkupObjectKind::kAnimation:
      id = item->CreateAnimation(object.picture, object.width, object.height);
      break;
    case MarkupObjectKind::kButton:
      id = item->CreateButton(object.picture, self, object.width, object.height);
      item->SetUrl(object.address);
      break;
    default:
      break;
  }
  // An item that could not be created is registered already, so it must be destroyed here rather
  // than just forgotten.
  if (id == 0) {
    item->Destroy();
    return 0;
  }
  // ObjectCopyText reads this back when the text around the item is copied.
  item->SetDisplayText(object.copyText);
  return id;
}

std::optional<FrameSize> RichTextBox::FindFrame(std::string_view name, int frame) {
  ResourceManager* manager = GetResourceManager();
  return manager != nullptr ? FindImageFrame(*manager, name, frame) : std::nullopt;
}

// ---- Dropping lines ----

void RichTextBox::DropGlyph(const GlyphRecord& g) {
  if (g.object <= 0) return;
  const bool carries = (g.flags & kGlyphControl) || ((g.flags & kGlyphObjectLink) && (g.flags & kGlyphLinkFirst));
  if (!carries) return;
  uint32_t id = uint32_t(g.object);
  // Forgotten before the control goes, so SetLink will not look up a dead id to send OnLeave.
  if (id == hoveredLink_) hoveredLink_ = 0;
  DestroyObject(id);
}

void RichTextBox::DestroyObject(uint32_t controlId) {
  auto* node = dynamic_cast<EngineNode*>(GetObjectById(controlId));
  // The test against this keeps a box appended to itself from destroying itself.
  if (node != nullptr && node != this) node->Destroy();
}

void RichTextBox::ReleaseData() {
  // Items are hidden and detached while they still exist; clearing the layout then drops the
  // glyphs and with them the controls.
  HidePlaced();
  layout_.Clear();
}

// Wipes the canvases directly instead of queuing a redraw. The faces are cleared after the layout,
// when no glyph is left to be drawn with them.
void RichTextBox::Clear() {
  HidePlaced();
  selection_.active = false;
  layout_.Clear();
  hoveredLink_ = 0;
  faces_.Clear();
  if (Entity* text = GetTextCanvas()) {
    CanvasEntity::Clear(*text);
    text->Refresh();
  }
  if (Entity* selection = GetSelectionCanvas()) {
    CanvasEntity::Clear(*selection);
    selection->Refresh();
  }
}

// ---- Scrolling ----

void RichTextBox::ScrollTo(int y) {
  layout_.ScrollTo(y);
  RequestRedraw();
}
void RichTextBox::ScrollBottomTo(int position) {
  layout_.ScrollBottomTo(position);
  RequestRedraw();
}
// The layout moves at once and only the drawing waits, so OnDragSelect can read the new ViewTop
// right after the call.
void RichTextBox::LineDown() {
  layout_.LineDown();
  RequestRedraw();
}
void RichTextBox::LineUp() {
  layout_.LineUp();
  RequestRedraw();
}
void RichTextBox::PageDown() {
  layout_.PageDown();
  RequestRedraw();
}
void RichTextBox::PageUp() {
  layout_.PageUp();
  RequestRedraw();
}
void RichTextBox::ScrollToEnd() {
  layout_.ScrollToEnd();
  RequestRedraw();
}

// ---- Drawing ----

void RichTextBox::RequestRedraw() {
  // The flag stays set until Render clears it, which folds further requests into the queued one.
  // Without a core it is left unset, so a later request can still queue.
  if (redrawQueued_ || core == nullptr) return;
  redrawQueued_ = true;
  QueueNotify(30, RTB_REDRAW, MessageData(), GetControlId(), 0);
}

// Items are hidden and detached from the text canvas but not destroyed: their glyphs still own
// them, and a later Render may show them again.
void RichTextBox::HidePlaced() {
  for (uint32_t id : placed_) {
    auto* item = dynamic_cast<EmbeddedItem*>(GetObjectById(id));
    if (item == nullptr) continue;
    item->HideItem();
    if (Entity* e = item->GetBoundEntity()) core->DetachChildEntity(textId_, e->GetId());
  }
  placed_.clear();
}

void RichTextBox::Render() {
  // Cleared before the early return below, so a render that finds no canvas does not block later
  // requests.
  redrawQueued_ = false;
  // One time is taken for the whole page, so all items shown by this render get the same one.
  renderTime_ = GetEngineTime();
  Entity* text = GetTextCanvas();
  CanvasData* canvas = text != nullptr ? CanvasEntity::Data(*text) : nullptr;
  if (canvas == nullptr) return;
  HidePlaced();
  const platform::Rect area = GetTextRect();
  for (const PlacedGlyph& p : painter_.Render(layout_, faces_, canvas->buffer)) {
    auto* item = dynamic_cast<EmbeddedItem*>(GetObjectById(uint32_t(p.object)));
    Entity* e = item != nullptr ? item->GetBoundEntity() : nullptr;
    if (e == nullptr) continue;  // its control is gone
    item->ShowItem(renderTime_);
    item->SetClipRect(area);
    item->SetLayer(text->GetLayer() + 1);  // over the text, under the selection
    // MoveTo takes the item's centre while the painter gives its top left: at p.x 10 and width 21
    // the centre is 10 + 11 = 21 right of the area's left edge.
    item->MoveTo(area.left + p.x + (p.width + 1) / 2, area.top + p.y + (p.height + 1) / 2);
    core->AttachChildEntity(text, e, kItemBinding);
    placed_.push_back(uint32_t(p.object));
  }
  layout_.ClearStale();
  text->Refresh();
  // Selection marks are drawn relative to the view's top, so they must be redrawn whenever the
  // page is.
  if (selection_.active) DrawSelection();
  UpdateScrollBar();
}

void RichTextBox::DrawSelection() {
  Entity* canvas = GetSelectionCanvas();
  if (canvas == nullptr) return;
  // Cleared before the range is read, so old marks go even when the new range is empty.
  CanvasEntity::Clear(*canvas);
  const int top = layout_.ViewTop();
  const GlyphRange range = SelectedGlyphs(layout_, selection_);
  const auto& glyphs = layout_.Glyphs();
  for (size_t i = range.begin; i < range.end && i < glyphs.size(); ++i) {
    const GlyphRecord& g = glyphs[i];
    const int bottom = g.y + g.height;
    // Extends the mark over the spacing under the line, a share of the line's height: with lineTop
    // 100 and bottom 120 it ends at 120 + 20 * kSpacing, rounded down.
    const int below = bottom + int((bottom - g.lineTop) * RichTextLayout::kSpacing);
    // Skips glyphs wholly outside the page. With top 300 and a page of 200, lines ending by 300 or
    // starting at 500 or later are left out, while one from 290 to 310 is drawn from -10 to 10.
    if (below <= top || g.lineTop - top >= layout_.GetPageHeight()) continue;
    CanvasEntity::DrawRect(*canvas, g.x, g.lineTop - top, g.x + g.width, below - top, 1);
  }
  canvas->Refresh();
}
