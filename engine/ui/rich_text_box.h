#pragma once
// The engine's scrolling rich text control: chat markup appended at the end,
// wrapped into lines, the visible page drawn into a text canvas over a frame
// canvas, pictures, animations and buttons placed inside the text, links,
// mouse selection, copying, a right-click menu and scrolling. Lines leave
// only from the top (trimming) or all at once (Clear), and take the objects
// they carry with them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <algorithm>
#include <optional>

#include "engine/core/input_event_block.h"
#include "engine/ui/chat_markup_parser.h"
#include "engine/ui/embedded_item.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/rich_text_faces.h"
#include "engine/ui/rich_text_layout.h"
#include "engine/ui/rich_text_painter.h"
#include "engine/ui/rich_text_selection.h"
#include "engine/ui/scroll_bar.h"

// Commands of the box (RTB_OPEN_URL is with the embedded items).
constexpr uint32_t RTB_SCROLL_TO = 200001;     // the scroll bar's ScrollPositionBlock
constexpr uint32_t RTB_REDRAW = 200002;
constexpr uint32_t RTB_COPY = 200003;
constexpr uint32_t RTB_POPUP_MENU = 200004;    // the routed input state
constexpr uint32_t RTB_CLEAR = 200005;
constexpr uint32_t RTB_OPEN_LINK_AT = 200006;  // RichTextGlyphBlock

using RichTextScrollBlock = ScrollPositionBlock;

struct RichTextGlyphBlock : DataBlock {
  explicit RichTextGlyphBlock(size_t index) : glyph(index) {}
  size_t glyph;  // index into the kept glyphs
};

enum RichTextStyleBits : int32_t {
  kRtbScrollBar = 1,
  kRtbFollowEnd = 2,
  kRtbSelectable = 4,
  kRtbPopupMenu = 8,
  kRtbBackgroundImage = 0x100,
  kRtbBackgroundColour = 0x200,
  kRtbLinks = 0x400,
  kRtbUrlImages = 0x800,
};

struct DownloadedImage;

// The right-click menu the owner gives the box; the box places it.
class RichTextPopupMenu {
 public:
  virtual ~RichTextPopupMenu() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Brings the menu to the front with its top left at (x, y); the first
  // item (copy) is enabled only with a selection.
  virtual void PopupAt(int x, int y, bool firstItemEnabled) = 0;
};

// A further scroll bar an owner may give a box of style 1, told the range
// with the box's own bar; moving it must send RTB_SCROLL_TO with its
// position to the box.
class RichTextScrollBar {
 public:
  virtual ~RichTextScrollBar() = default;
  virtual void SetRange(int position, int range, int page, int lineStep, int pageStep) = 0;
};

class RichTextBox : public EngineControl, protected ChatMarkupHost {
 public:
  RichTextBox();

  void MoveBy(int dx, int dy) override;
  void MoveTo(int x, int y) override;
  int OnMessage(EngineMessage* msg) override;
  // Destroys the objects the text still carries while the world is whole.
  void ReleaseData() override;

  virtual void Create(int width, int height, int32_t style, int32_t parameter);
  virtual void PaintBackground();
  virtual void Resize(int width, int height);
  virtual void Redraw() { RequestRedraw(); }
  virtual void SetMaxLines(int lines);
  virtual void SetFrameSize(int width, int height);
  virtual void SetBackgroundColour(uint32_t colour);
  virtual void SetBackgroundImage(std::string_view name);
  virtual void AppendText(std::string_view text);
  virtual void AppendControl(uint32_t controlId);
  // One render per engine tick however many changes came in it.
  virtual void RequestRedraw();
  // Opens only addresses that pass IsOpenableUrl, through the desktop.
  virtual void OpenLink(std::string_view address);
  // 1 when the picture is registered already; else, for an address that
  // passes IsOpenableUrl, FetchUrlImage's result.
  int LoadUrlImage(const UrlImageRequest& request) override;
  virtual void ShowPopupMenu(int x, int y);
  virtual void OnMouseMove(const InputEventBlock& input);
  virtual void OnDragSelect(const InputEventBlock& input);
  virtual void OnLeftDown(const InputEventBlock& input);
  virtual void OnKeyDown(const InputEventBlock& input);
  virtual void OnDoubleClick(const InputEventBlock& input);
  // A point of the scene in text coordinates.
  virtual TextPoint PointToText(int x, int y) const;

  void SetStyle(int32_t style);
  int32_t GetStyle() const { return style_; }
  void SetPopupMenu(RichTextPopupMenu* menu) { popup_ = menu; }
  void SetScrollBar(RichTextScrollBar* bar);
  void SetMaxFontSize(int size) { parser_.Settings().maxFontSize = size; }
  void EnableLinks(bool on);
  void SetExtraScrollHeight(int pixels) { layout_.SetExtraScrollHeight(pixels); }
  void SetImageFolder(std::string_view folder) { imageFolder_ = folder; }
  const std::string& GetImageFolder() const { return imageFolder_; }
  // The base style of the next appends; the height must be positive.
  void SetFontHeight(int height);
  void SetTextColour(uint32_t colour);

  void ScrollTo(int y);
  void ScrollBottomTo(int position);
  void LineDown();
  void LineUp();
  void PageDown();
  void PageUp();
  void ScrollToEnd();
  int GetScrollPos() const { return layout_.GetScrollPos(); }
  int GetTextHeight() const { return layout_.GetTextHeight(); }
  int GetPageHeight() const { return layout_.GetPageHeight(); }
  int GetVisibleHeight() const { return layout_.GetVisibleHeight(); }
  int GetViewBottom() const { return layout_.GetViewBottom(); }
  // The text canvas: centre plus and minus (size + 1) / 2.
  platform::Rect GetTextRect() const;

  void Clear();
  void CopySelection();
  // Every kept line as Copy gives it (GBK, "\n" between lines).
  std::string GetKeptText() const;
  void OpenLinkAt(size_t glyph);
  // Draws the page now.
  void Render();

  Entity* GetFrameCanvas() const { return GetBoundEntity(); }
  Entity* GetTextCanvas() const;
  Entity* GetSelectionCanvas() const;
  const RichTextLayout& GetLayout() const { return layout_; }
  const RichTextSelection& GetSelection() const { return selection_; }
  const std::vector<uint32_t>& GetPlacedControls() const { return placed_; }
  // The box's own bar of style 1, null without it.
  ScrollBar* GetOwnScrollBar() const;
  bool IsRedrawQueued() const { return redrawQueued_; }

 protected:
  // The chat's variant turns on its own markup.
  ChatMarkupSettings& MarkupSettings() { return parser_.Settings(); }
  std::optional<FrameSize> FindFrame(std::string_view name, int frame) override;
  // The control id of what an object of the markup becomes; 0 for kinds
  // this box does not make.
  virtual uint32_t MakeObject(const MarkupObject& object);
  // Fetched through the desktop on this thread and stored. Nonzero on success.
  virtual int FetchUrlImage(const UrlImageRequest& request);
  // A picture that arrived for the request: registered under its name
  // (unless one came first) and, with `save`, written into the image
  // folder. Nonzero when the name now has a picture.
  int StoreUrlImage(const UrlImageRequest& request, DownloadedImage picture);

 private:
  void AddParsed(MarkupRun run);
  void DropGlyph(const GlyphRecord& glyph);
  void DestroyObject(uint32_t controlId);
  void HidePlaced();
  void DrawSelection();
  void UpdateTextClip();
  void SetLink(uint32_t linkId);
  void MakeSelectionCanvas();
  void UpdateScrollBar();
  // Style 1 gives the box its own vertical bar beside the text, turned to
  // 270 degrees and carried by the frame; without it the bar goes.
  void MakeOwnScrollBar();
  void PlaceOwnScrollBar();
  // What a copy holds for an object of the text: an item's own display text.
  std::string ObjectCopyText(int32_t object) const;

  RichTextLayout layout_{0, 0};
  RichTextFaces faces_;
  ChatMarkupParser parser_{*this, faces_};
  RichTextPainter painter_;
  RichTextStyle base_;
  RichTextSelection selection_;
  RichTextPopupMenu* popup_ = nullptr;
  RichTextScrollBar* scrollBar_ = nullptr;
  int32_t style_ = kRtbFollowEnd | kRtbBackgroundColour;
  int32_t parameter_ = 0;
  uint32_t textId_ = 0;
  uint32_t selectionId_ = 0;
  uint32_t ownBarId_ = 0;
  bool redrawQueued_ = false;
  uint32_t renderTime_ = 0;
  std::string imageFolder_;
  std::string background_;
  std::vector<uint32_t> placed_;
  uint32_t hoveredLink_ = 0;
};
