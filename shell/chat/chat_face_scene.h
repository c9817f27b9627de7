#pragma once
// The emoticon picker's scene: a grid of cells on pages of 47 (the last cell
// of each page holds the page button), a red frame on the cell under the
// mouse, a preview of the emoticon with its code, and the pick. UI thread
// only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/host/window_scene.h"

class ImageButton;

// Who hears of a pick: the chat view.
class ChatFaceListener {
 public:
  virtual ~ChatFaceListener() = default;
  // `codeText` is "#" + code; `index` counts from the first page's first cell.
  virtual void OnFacePicked(const std::string& codeText, int index) = 0;
};

// The grid's events.
constexpr uint32_t kFaceMouseMove = 200001;
constexpr uint32_t kFaceHover = 200002;
constexpr uint32_t kFaceClick = 200003;
constexpr uint32_t kFaceNextPage = 200004;

class ChatFaceScene : public WindowScene {
 public:
  static constexpr int kFacesPerPage = 47;
  static constexpr int kFaceSize = 30;
  static constexpr int kPreviewSize = 65;

  void SetListener(ChatFaceListener* listener) { listener_ = listener; }

  int OnSceneMessage(uint32_t code, MessageData& data, uint32_t target) override;
  void OnResized() override;

  void BuildGrid(int columns, int rows, int cellWidth, int cellHeight);
  // Frame `frame` of the registered picture `pictureName` in the next cell.
  void AddFace(const std::string& pictureName, int frame, const std::string& codeText);
  int GetGridWidth() const { return columns_ * cellWidth_ + 2; }
  int GetGridHeight() const { return rows_ * cellHeight_ + 2; }

  // The entry under a point of the grid, -1 for the page button's cell or
  // an empty one.
  int CellAt(int x, int y) const;
  // Never an empty page: 47 faces are one page, 48 two.
  int GetPageCount() const;
  int GetPage() const { return page_; }
  int GetFaceCount() const { return static_cast<int>(faces_.size()); }
  void NextPage();
  // Back to the first page, the preview hidden.
  void ResetPage();
  // The frame and the preview follow a point of the scene.
  void ShowHover(int x, int y);
  Entity* GetPreview() const;
  Entity* GetCursorFrame() const;
  Entity* GetFacePicture(int index) const;

 private:
  struct Face {
    uint32_t picture = 0;  // entity
    std::string pictureName;
    int frame = 0;
    std::string codeText;
  };

  void DrawGrid();
  void ShowPage();
  void CreatePreview();
  void ShowPreview(int index);
  int CellAtScene(int x, int y) const;
  Entity* Find(uint32_t id) const;

  ChatFaceListener* listener_ = nullptr;
  int columns_ = 0;
  int rows_ = 0;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  int page_ = 0;
  uint32_t grid_ = 0;
  uint32_t cursorFrame_ = 0;
  uint32_t preview_ = 0;
  uint32_t previewPicture_ = 0;
  int previewIndex_ = -1;
  ImageButton* pageButton_ = nullptr;  // owned by the world
  std::vector<Face> faces_;
};
