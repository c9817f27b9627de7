/*
 * Shows faces in a paged grid and reports the one clicked. BuildGrid has to run before AddFace,
 * which adds nothing without a grid. The grid canvas receives the mouse events, and OnSceneMessage
 * turns the pointer's position into a face index through CellAtScene. That index counts over all
 * pages, so a face's page is index / 47 and its cell index % 47. Hovering creates the preview
 * once, moving keeps it and the red frame up to date, and a click goes back to the first page
 * before the listener hears of it.
 */
#include "shell/chat/chat_face_scene.h"

#include <memory>

#include "engine/core/anim_entity.h"
#include "engine/core/control_record.h"
#include "engine/core/entity.h"
#include "engine/core/input_event.h"
#include "engine/core/input_event_block.h"
#include "engine/render/canvas_entity.h"
#include "engine/script/typed_value.h"
#include "engine/ui/button_image.h"

namespace {

constexpr int kLayer = 3;
constexpr int kCursorFrameZ = 10000;
constexpr int kPreviewZ = 999;
constexpr uint32_t kCursorColour = 0x0000FF;  // red
constexpr uint32_t kLineColour = 0xE1E1E1;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kTransparent = 0xFF00FF;
// Far outside any client area, so entities parked here stay out of sight until a hover moves them.
constexpr int kOffScreen = -100000;
// The preview's centre, measured from the edges. Half of its 65 pixels is 32, which leaves about 3
// pixels of gap.
constexpr int kPreviewMargin = 35;
// Wider than the preview's reach of 35 + 32 = 67 pixels, so the preview changes sides before the
// mouse gets to it.
constexpr int kPreviewEdge = 80;
constexpr int kMembersPicture = 120;  // "lq会员表情" is 120 x 30

}  // namespace

// An id of 0 means not created. The const_cast is there because World() is needed from const
// methods; callers must check for null.
Entity* ChatFaceScene::Find(uint32_t id) const { return id != 0 ? const_cast<ChatFaceScene*>(this)->World().GetEntity(id) : nullptr; }
Entity* ChatFaceScene::GetPreview() const { return Find(preview_); }
Entity* ChatFaceScene::GetCursorFrame() const { return Find(cursorFrame_); }
Entity* ChatFaceScene::GetFacePicture(int index) const {
  return index >= 0 && index < GetFaceCount() ? Find(faces_[static_cast<size_t>(index)].picture) : nullptr;
}

// Sets the cell measures first, because the grid's size and all later hit tests derive from them.
// A page holds 47 faces plus the button's cell, so columns times rows should come to 48, for
// example 8 x 6.
void ChatFaceScene::BuildGrid(int columns, int rows, int cellWidth, int cellHeight) {
  columns_ = columns;
  rows_ = rows;
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  const platform::Rect area = GetClientRect();
  Entity* grid = CreateCanvasEntity(kLayer, area.Width() / 2, area.Height() / 2, GetGridWidth(), GetGridHeight(), kWhite);
  if (grid == nullptr) return;
  grid_ = grid->GetId();
  grid->Show();
  DrawGrid();

  Entity* frame = CreateCanvasEntity(kLayer, kOffScreen, kOffScreen, cellWidth, cellHeight, kTransparent);
  cursorFrame_ = frame->GetId();
  CanvasEntity::DrawBorder(*frame, kCursorColour);
  frame->SetLayer(kCursorFrameZ);
  frame->Show();

  pageButton_ = World().RegisterObject(std::make_unique<ImageButton>());
  pageButton_->Create("lq向后翻页", kFaceNextPage, nullptr, 0);
  pageButton_->SetTipText(TypedValue::FromText("翻页"));
  // Above the faces, which AddFace puts one layer over the grid.
  pageButton_->SetLayer(grid->GetLayer() + 10);
  pageButton_->Show();

  // Only the grid gets routes for the mouse. The faces have none, so a hit is worked out from
  // coordinates and not from the entity under the pointer.
  ControlRecord* record = World().CreateControlForEntity(grid_, 0);
  if (record != nullptr) {
    record->SetRoute(kEvMove, kFaceMouseMove, 0, nullptr);
    record->SetRoute(kEvHover, kFaceHover, 0, nullptr);
    record->SetRoute(kEvClick, kFaceClick, 0, nullptr);
  }
  OnResized();
}

void ChatFaceScene::DrawGrid() {
  Entity* grid = Find(grid_);
  if (grid == nullptr) return;
  const int width = GetGridWidth();
  const int height = GetGridHeight();
  CanvasEntity::Clear(*grid);
  CanvasEntity::DrawBorder(*grid, kBlack);
  CanvasEntity::SetPenColor(*grid, kLineColour);
  // On the later pages the members' picture takes the bottom row's left.
  const int lineBottom = page_ == 0 ? height - 1 : height - 1 - (cellHeight_ + 1);
  // With 6 rows of 32 the height is 194. The lines run down to 193 on the first page, but on later
  // ones stop at 193 - 33 = 160, the top of the bottom row.
  for (int x = cellWidth_; x < width - 1; x += cellWidth_) CanvasEntity::DrawLine(*grid, x, 1, x, lineBottom);
  if (page_ == 1) {
    EngineNode::FrameRect members;
    GetFrameRect(&members, "lq会员表情", 0);
    if (members.picture.pictureId != 0)
      CanvasEntity::DrawImage(*grid, 1, height - 1 - members.picture.height, members.picture, kMembersPicture, 0, 0, 1.0,
                              kTransparent);
  }
  // Drawn after the members' picture, so the row lines lie over it.
  for (int y = cellHeight_; y < height - 1; y += cellHeight_) CanvasEntity::DrawLine(*grid, 1, y, width - 2, y);
  grid->Refresh();
}

int ChatFaceScene::GetPageCount() const {
  // Rounds up: (47 + 46) / 47 is 1 and (48 + 46) / 47 is 2.
  return faces_.empty() ? 1 : (GetFaceCount() + kFacesPerPage - 1) / kFacesPerPage;
}

// Creates the entity for any page at once but shows it only when its page is the current one. With
// 8 columns, index 50 is cell 3 of page 1, so column 3 of row 0.
void ChatFaceScene::AddFace(const std::string& pictureName, int frame, const std::string& codeText) {
  Entity* grid = Find(grid_);
  if (grid == nullptr) return;
  const int index = GetFaceCount();
  const int cell = index % kFacesPerPage;
  const int left = grid->GetLeft() + (cell % columns_) * cellWidth_;
  const int top = grid->GetTop() + (cell / columns_) * cellHeight_;
  FrameRect source;
  GetFrameRect(&source, pictureName, frame);
  Face face{0, pictureName, frame, codeText};
  // Half a cell leads to the centre, and the extra 1 steps over the grid's border.
  Entity* picture = CreateImageEntity(kLayer, left + cellWidth_ / 2 + 1, top + cellHeight_ / 2 + 1,
                                      source.picture.pictureId, source.picture.sourceX, source.picture.sourceY,
                                      source.picture.width, source.picture.height);
  if (picture != nullptr) {
    picture->SetSize(kFaceSize, kFaceSize);
    picture->SetLayer(grid->GetLayer() + 1);
    if (index / kFacesPerPage == page_) picture->Show();
    picture->Refresh();
    face.picture = picture->GetId();
  }
  // Stored even when no entity could be made, with picture 0, so that indexes and cells stay in
  // step.
  faces_.push_back(std::move(face));
}

int ChatFaceScene::CellAt(int x, int y) const {
  // Negative points are refused before the division, which rounds towards zero: -5 / 32 is 0 and
  // would hit the first column.
  if (cellWidth_ <= 0 || cellHeight_ <= 0 || x < 0 || y < 0) return -1;
  const int column = x / cellWidth_;
  const int row = y / cellHeight_;
  // The grid is 2 pixels larger than its cells, so a point on its far edge can land one column or
  // row too far.
  if (column >= columns_ || row >= rows_) return -1;
  if (column == columns_ - 1 && row == rows_ - 1) return -1;  // the page button
  // With 8 columns of 32, the point (70, 40) on page 1 is column 2 of row 1, so 2 + 8 + 47 = 57.
  const int index = column + row * columns_ + page_ * kFacesPerPage;
  return index < GetFaceCount() ? index : -1;
}

int ChatFaceScene::CellAtScene(int x, int y) const {
  const Entity* grid = Find(grid_);
  return grid != nullptr ? CellAt(x - grid->GetLeft(), y - grid->GetTop()) : -1;
}

// Called at the first hover over a face. Both parts start off screen, and the picture lies one
// layer above its box.
void ChatFaceScene::CreatePreview() {
  Entity* canvas = CreateCanvasEntity(kLayer, kOffScreen, kOffScreen, kPreviewSize, kPreviewSize, kWhite);
  CanvasEntity::DrawBorder(*canvas, kBlack);
  canvas->SetLayer(kPreviewZ);
  preview_ = canvas->GetId();
  Entity* picture = CreateImageEntity(kLayer, kOffScreen, kOffScreen, 0, 0, 0, 1, 1);
  picture->SetLayer(kPreviewZ + 1);
  previewPicture_ = picture->GetId();
}

// The preview shows the entry's picture, looping its frames, with its code.
void ChatFaceScene::ShowPreview(int index) {
  Entity* canvas = Find(preview_);
  Entity* picture = Find(previewPicture_);
  if (canvas == nullptr || picture == nullptr) return;
  const Face& face = faces_[static_cast<size_t>(index)];
  // The content is rebuilt only for another face; on the same one the running animation goes on
  // undisturbed. The index must be valid, as it is not checked here.
  if (index != previewIndex_) {
    previewIndex_ = index;
    FrameRect source;
    GetFrameRect(&source, face.pictureName, 0);
    AnimEntity::SetPictureSource(*picture, source.picture.pictureId, source.picture.sourceX, source.picture.sourceY,
                                 source.picture.width, source.picture.height, kTransparent);
    picture->SetSize(source.picture.width, source.picture.height);
    // Whatever is still queued for the previous face is cancelled first, or its frames would go on
    // running on the same entity.
    CancelEntityApplies(previewPicture_, 3, 0);
    QueueFrames(picture, 0, -1, 0, 0, 0, MessageData{}, 0);
    CanvasEntity::Clear(*canvas);
    CanvasEntity::DrawBorder(*canvas, kBlack);
    CanvasEntity::SetPenColor(*canvas, kBlack);
    CanvasEntity::SetFont(*canvas, 14, 400, "宋体");
    CanvasEntity::DrawText(*canvas, 2, 2, face.codeText);
  }
  canvas->Show();
  picture->Show();
  canvas->Refresh();
  picture->Refresh();
}

// Moves the preview but never creates it; that is left to the hover event. Off the faces, both
// frame and preview are hidden.
void ChatFaceScene::ShowHover(int x, int y) {
  Entity* frame = Find(cursorFrame_);
  Entity* preview = Find(preview_);
  const int index = CellAtScene(x, y);
  if (index < 0) {
    if (frame != nullptr) frame->Hide();
    if (preview != nullptr) {
      preview->Hide();
      if (Entity* picture = Find(previewPicture_)) picture->Hide();
    }
    return;
  }
  if (preview != nullptr) {
    // Out of the mouse's way: to the far side.
    const int width = GetClientRect().Width();
    // In a width of 400, x below 80 sends the preview to 365 and x above 320 sends it to 35. In
    // between it stays where it is, so it does not jump about.
    if (x < kPreviewEdge) preview->MoveTo(width - kPreviewMargin, kPreviewMargin);
    else if (x > width - kPreviewEdge) preview->MoveTo(kPreviewMargin, kPreviewMargin);
    if (Entity* picture = Find(previewPicture_)) picture->MoveTo(preview->GetX(), preview->GetY());
    ShowPreview(index);
  }
  if (frame != nullptr) {
    const Entity* grid = Find(grid_);
    const int cell = index % kFacesPerPage;
    // Has to match the placement in AddFace, or the frame would sit beside its face.
    frame->MoveTo(grid->GetLeft() + (cell % columns_) * cellWidth_ + cellWidth_ / 2 + 1,
                  grid->GetTop() + (cell / columns_) * cellHeight_ + cellHeight_ / 2 + 1);
    frame->Show();
    frame->Refresh();
  }
}

void ChatFaceScene::ShowPage() {
  for (size_t i = 0; i < faces_.size(); ++i) {
    Entity* picture = Find(faces_[i].picture);
    if (picture == nullptr) continue;
    if (static_cast<int>(i) / kFacesPerPage == page_) picture->Show();
    else picture->Hide();
    picture->Refresh();
  }
  if (pageButton_ != nullptr) pageButton_->SetPicture(page_ == 0 ? "lq向后翻页" : "lq向前翻页");
  DrawGrid();
}

void ChatFaceScene::NextPage() {
  const int pages = GetPageCount();
  if (pages <= 1) return;
  // Wraps from the last page to the first, so one button reaches them all.
  page_ = (page_ + 1) % pages;
  ShowPage();
}

void ChatFaceScene::ResetPage() {
  page_ = 0;
  ShowPage();
  if (Entity* preview = Find(preview_)) preview->Hide();
  if (Entity* picture = Find(previewPicture_)) {
    CancelEntityApplies(previewPicture_, 3, 0);
    picture->Hide();
  }
  // Forces the next ShowPreview to rebuild. The frames were cancelled above, so the same face
  // would otherwise come back without its animation.
  previewIndex_ = -1;
}

int ChatFaceScene::OnSceneMessage(uint32_t code, MessageData& /*data*/, uint32_t /*target*/) {
  // The position comes from the hover state, as the message's data is not used; without a state it
  // counts as (0, 0).
  const InputEventBlock* input = GetHoverState();
  const int x = input != nullptr ? input->x : 0;
  const int y = input != nullptr ? input->y : 0;
  switch (code) {
    case kFaceMouseMove: ShowHover(x, y); break;
    case kFaceHover: {
      Entity* preview = Find(preview_);
      // A visible preview is already kept current by the move events.
      if (preview != nullptr && preview->IsVisible()) break;
      const int index = CellAtScene(x, y);
      if (index < 0) break;
      if (preview == nullptr) CreatePreview();
      if ((preview = Find(preview_)) == nullptr) break;
      preview->MoveTo(kPreviewMargin, kPreviewMargin);
      if (Entity* picture = Find(previewPicture_)) picture->MoveTo(kPreviewMargin, kPreviewMargin);
      ShowPreview(index);
      break;
    }
    case kFaceClick: {
      const int index = CellAtScene(x, y);
      if (index < 0) break;
      // Copied so that the text passed on does not depend on faces_, whatever the listener does.
      // The reset comes first, so the picker is back on its first page when the listener is
      // called.
      const std::string codeText = faces_[static_cast<size_t>(index)].codeText;
      ResetPage();
      if (listener_ != nullptr) listener_->OnFacePicked(codeText, index);
      break;
    }
    case kFaceNextPage: NextPage(); break;
    default: break;
  }
  return 1;
}

void ChatFaceScene::OnResized() {
  const platform::Rect area = GetClientRect();
  if (Entity* grid = Find(grid_)) {
    // The shift has to be taken before the grid moves. When the width grows from 400 to 500, the
    // centre goes from 200 to 250 and every face, on hidden pages too, moves by 50.
    const int dx = area.Width() / 2 - grid->GetX();
    const int dy = area.Height() / 2 - grid->GetY();
    grid->MoveTo(area.Width() / 2, area.Height() / 2);
    grid->Refresh();
    for (const Face& face : faces_) {
      if (Entity* picture = Find(face.picture)) {
        picture->MoveBy(dx, dy);
        picture->Refresh();
      }
    }
  }
  if (pageButton_ != nullptr) pageButton_->MoveTo(area.Width() - 15, area.Height() - 15);
}
