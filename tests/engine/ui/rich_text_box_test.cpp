// The rich text box driven as its owner and the router drive it: appends,
// its commands, scrolling and trimming, links reaching the browser only for
// sound addresses, and the objects of the text placed and destroyed with
// their lines.

#include <filesystem>

#include "engine/core/input_event.h"
#include "engine/host/frame_surface.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/button_text.h"
#include "tests/engine/core/pixel_buffer_png.h"
#include "rich_text_box_fixture.h"

namespace {

// Drawn() hands over what was drawn since its last call and forgets it, so the call before the
// appends discards whatever making the box left behind. The empty answer after the second tick
// rests on the same rule: a tick with nothing queued draws nothing.
TEST_F(RichTextBoxTest, AppendsWithinATickGiveOneRender) {
  ChatBox* box = Box();
  Drawn();
  box->AppendText("ab");
  box->AppendText("c\n");
  EXPECT_TRUE(box->IsRedrawQueued());
  EXPECT_EQ(Drawn(), "");  // nothing drawn before the tick
  Tick();
  EXPECT_FALSE(box->IsRedrawQueued());
  EXPECT_EQ(Drawn(), "abc ");  // the line break draws as a space
  Tick();
  EXPECT_EQ(Drawn(), "");
  // An empty append must not queue a redraw, or a tick would render a page that has not changed.
  box->AppendText("");
  EXPECT_FALSE(box->IsRedrawQueued());
}

TEST_F(RichTextBoxTest, TrimsToTheMaximumAndFollowsTheEnd) {
  ChatBox* box = Box();
  // One line more than the default maximum of 1000, so exactly one is dropped and the text now
  // begins where the second line stood.
  for (int i = 0; i < 1001; ++i) box->AppendText("x\n");
  EXPECT_EQ(box->GetLayout().LineCount(), 1000);
  EXPECT_EQ(box->GetLayout().Origin(), 14);  // one line of 12 with its spacing
  EXPECT_EQ(box->GetScrollPos(), box->GetTextHeight() - box->GetPageHeight());
  box->SetMaxLines(3);
  EXPECT_EQ(box->GetLayout().LineCount(), 3);
  // Three kept lines of two glyphs each, as the line break is a glyph of its own beside the "x".
  EXPECT_EQ(box->GetLayout().Glyphs().size(), 6u);
}

TEST_F(RichTextBoxTest, ScrollCommandsAndClear) {
  // The style given here replaces the default one, which follows the end. Without that flag
  // appends leave the view at the top, so every later position comes from a message or a direct
  // call.
  ChatBox* box = Box(kRtbBackgroundColour);
  for (int i = 0; i < 20; ++i) box->AppendText("x\n");
  ASSERT_GT(box->GetTextHeight(), box->GetPageHeight());
  EXPECT_EQ(box->GetScrollPos(), 0);  // no follow-the-end
  const int last = box->GetTextHeight() - box->GetPageHeight();
  world->SendMessage(box->GetControlId(), RTB_SCROLL_TO, MessageData::Own(std::make_unique<RichTextScrollBlock>(28)), 0);
  EXPECT_EQ(box->GetScrollPos(), 28);
  // A target far beyond the text is cut to the last full page, so the owner need not know the text
  // height to reach the end.
  world->SendMessage(box->GetControlId(), RTB_SCROLL_TO,
                     MessageData::Own(std::make_unique<RichTextScrollBlock>(100000)), 0);
  EXPECT_EQ(box->GetScrollPos(), last);
  Tick();
  Drawn();
  world->SendMessage(box->GetControlId(), RTB_CLEAR, MessageData(), 0);
  EXPECT_EQ(box->GetTextHeight(), 0);
  EXPECT_TRUE(box->GetLayout().Glyphs().empty());
  // An empty text is shorter than the page, which leaves 0 as the one valid position.
  box->ScrollTo(50);
  EXPECT_EQ(box->GetScrollPos(), 0);
}

TEST_F(RichTextBoxTest, OpenUrlReachesTheBrowserOnlyForSoundAddresses) {
  ChatBox* box = Box();
  // The first address passes. The others each fail in their own way: a file scheme, a quote inside
  // an otherwise good address, a script scheme and an empty string.
  for (const char* url : {"http://a.cn/x", "file:///etc/passwd", "http://a.cn/\"x", "javascript:alert(1)", ""}) {
    world->SendMessage(box->GetControlId(), RTB_OPEN_URL, MessageData::Own(std::make_unique<OpenUrlBlock>(url)), 0);
  }
  // The list gathers over the whole loop, so comparing all of it also proves that none of the four
  // bad addresses got through.
  EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://a.cn/x"});
}

// The box's text begins at (100, 100) and lines are 14 apart, so y 105, 119 and 133 each lie five
// rows into the first, second and third line.
TEST_F(RichTextBoxTest, ClickOnATextLinkThroughTheRouterOpensItsAddress) {
  ChatBox* box = Box(kRtbFollowEnd | kRtbLinks | kRtbSelectable);
  box->AppendText("<e=l>http://a.cn/p\n");
  box->AppendText("<e=l>http://a.cn/\"onclick\n");  // a link text no browser gets
  box->AppendText("plain\n");
  Tick();
  // The button calls carry no position. The router uses the place of the last move, so a move has
  // to come before each click.
  router->OnMouseMove(103, 105);  // on the first character

  router->OnLeftButtonDown();
  router->OnLeftButtonUp();
  EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://a.cn/p"});
  for (int y : {119, 133}) {  // the second and third lines
    router->OnMouseMove(103, y);
    router->OnLeftButtonDown();
    router->OnLeftButtonUp();
  }
  // Still the one address from the first click: the second line is a link with a quote in its
  // address, and the third is no link at all.
  EXPECT_EQ(desktop.opened.size(), 1u);
}

TEST_F(RichTextBoxTest, LinkRunsOpenThroughTheirLinkButton) {
  ChatBox* box = Box(kRtbFollowEnd | kRtbLinks);
  box->AppendText("<url=http://a.cn/x>\n");
  ASSERT_FALSE(box->GetLayout().Glyphs().empty());
  // In the box's layout a glyph's object number is the id of a live engine object, which Object()
  // can look up. The flag tells a link button from other objects in the text.
  const GlyphRecord& g = box->GetLayout().Glyphs()[0];
  ASSERT_TRUE(g.flags & kGlyphObjectLink);
  EXPECT_NE(dynamic_cast<LinkButton*>(Object(uint32_t(g.object))), nullptr);
  // The press alone opens the address, without a release and without a tick since the append.
  box->OnLeftDown(At(102, 105));
  EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://a.cn/x"});
}

TEST_F(RichTextBoxTest, PicturesArePlacedInTheTextAndDestroyedWithTheirLine) {
  ChatBox* box = Box();
  box->AppendText("ab<z=lq紫晶>\n");
  // Objects in the text get their place during the render, so the placed list and the entity's
  // position are read after a tick.
  Tick();
  ASSERT_EQ(box->GetPlacedControls().size(), 1u);
  const uint32_t id = box->GetPlacedControls()[0];
  auto* item = dynamic_cast<EmbeddedItem*>(Object(id));
  ASSERT_NE(item, nullptr);
  Entity* e = item->GetBoundEntity();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->IsVisible());
  EXPECT_EQ(e->GetLeft(), 100 + 12);  // behind two characters of 6
  EXPECT_EQ(e->GetTop(), 100);
  // The clip is the box's text rectangle, which keeps a picture that is partly scrolled out from
  // being drawn over the box's surroundings.
  EXPECT_EQ(e->GetClipRect(), box->GetTextRect());

  // No tick follows the move, so the box has to shift its placed items itself rather than leave it
  // to the next render.
  box->MoveBy(10, 0);  // placed items go along with the text
  EXPECT_EQ(e->GetLeft(), 122);

  // With room for one line, the next append pushes out the line with the picture. The object dies
  // within that append, before any tick; the placed list is read after the render that follows.
  box->SetMaxLines(1);
  box->AppendText("c\n");
  EXPECT_EQ(Object(id), nullptr);
  Tick();
  EXPECT_TRUE(box->GetPlacedControls().empty());
}

TEST_F(RichTextBoxTest, ObjectsDieWithClearAndWithTheBox) {
  ChatBox* box = Box(kRtbFollowEnd | kRtbLinks);
  box->AppendText("<z=lq紫晶><url=http://a.cn>\n");
  // This count includes the picture and the link button made by the append, and Clear() has to
  // take away exactly those two.
  const size_t withText = world->GetObjectCount();
  box->Clear();
  EXPECT_EQ(world->GetObjectCount(), withText - 2);
  box->AppendText("<z=lq紫晶>\n");
  Tick();
  box->Destroy();
  // The second append brought the count to withText - 1. Destroying the box removes the box and
  // its remaining picture, two more, which gives withText - 3.
  EXPECT_EQ(world->GetObjectCount(), withText - 3);
}

TEST_F(RichTextBoxTest, CopyGivesTheSameTextEitherWayWithObjectsByTheirCopyText) {
  ChatBox* box = Box(kRtbFollowEnd | kRtbSelectable);
  box->AppendText("ab<z=lq紫晶>c\nd\n");
  Tick();
  // The same two points serve as start and end in turn: one on "a" in the first line, the other on
  // "d" in the second. A drag upwards must copy the text in reading order all the same.
  for (bool backwards : {false, true}) {
    box->OnLeftDown(backwards ? At(104, 120) : At(101, 101));
    box->OnDragSelect(backwards ? At(101, 101) : At(104, 120));
    desktop.clipboard.clear();
    // Ctrl is not part of the key event. The box asks the desktop for it, so the test sets it
    // there.
    desktop.control = true;
    InputEventBlock key;
    key.keyHeld = 67;
    box->OnKeyDown(key);
    EXPECT_EQ(desktop.clipboard, "ab[图片]c\nd") << backwards;
  }
  desktop.control = false;
  desktop.clipboard.clear();
  InputEventBlock key;
  key.keyHeld = 67;
  box->OnKeyDown(key);
  EXPECT_EQ(desktop.clipboard, "");  // C without Ctrl
  // The command copies without Ctrl being held, and the selection made in the loop is still there
  // after the key presses.
  world->SendMessage(box->GetControlId(), RTB_COPY, MessageData(), 0);
  EXPECT_EQ(desktop.clipboard, "ab[图片]c\nd");
}

// Stands in for a real menu: it has a fixed size of 60 by 40, so corrected positions can be worked
// out by hand, and it records each request instead of showing anything.
class FakeMenu : public RichTextPopupMenu {
 public:
  int Width() const override { return 60; }
  int Height() const override { return 40; }
  void PopupAt(int x, int y, bool enabled) override { shown.push_back({x, y, enabled}); }
  struct Shown {
    int x, y;
    bool enabled;
    // Lets a test compare a whole record, position and enabled flag together, in one expectation.
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;
};

TEST_F(RichTextBoxTest, RightClickShowsTheMenuInsideTheBox) {
  ChatBox* box = Box(kRtbFollowEnd | kRtbSelectable | kRtbPopupMenu);
  FakeMenu menu;
  box->SetPopupMenu(&menu);
  box->AppendText("abc\n");
  Tick();
  router->OnMouseMove(120, 110);
  router->OnRightButtonDown();
  router->OnRightButtonUp();
  // The routed click has to be the first record, so it is brought to its end before the menu is
  // asked for directly.
  Drain();
  // The text ends at (300, 200). A menu of 60 by 40 at (290, 190) would reach (350, 230), so it is
  // moved back to (240, 160).
  box->ShowPopupMenu(290, 190);  // would cross the right and bottom edges
  // The press starts a selection. The two requests before it find the menu disabled, and the one
  // after it finds it enabled.
  box->OnLeftDown(At(101, 101));
  box->ShowPopupMenu(120, 110);
  ASSERT_EQ(menu.shown.size(), 3u);
  EXPECT_EQ(menu.shown[0], (FakeMenu::Shown{120, 110, false}));
  EXPECT_EQ(menu.shown[1], (FakeMenu::Shown{300 - 60, 200 - 40, false}));
  EXPECT_TRUE(menu.shown[2].enabled);
}

TEST_F(RichTextBoxTest, WithoutStyleEightARightClickShowsNoMenu) {
  ChatBox* box = Box(kRtbFollowEnd | kRtbPopupMenu);
  FakeMenu menu;
  box->SetPopupMenu(&menu);
  box->AppendText("abc\n");
  Tick();
  // The menu stays attached and just the style flag goes, so the click has to look at the style of
  // the moment, not at the one the box was made with.
  box->SetStyle(kRtbFollowEnd);
  router->OnMouseMove(120, 110);
  router->OnRightButtonDown();
  router->OnRightButtonUp();
  Drain();
  EXPECT_TRUE(menu.shown.empty());
}

// The calls follow the order of the checks: a registered name answers at once, then the address is
// judged, then the picture is fetched, and at last its bytes must decode. Each failure answers 0
// and leaves the name unregistered, so the next call can try it again.
TEST_F(RichTextBoxTest, PicturesByAddressThroughTheDesktop) {
  ChatBox* box = Box();
  box->SetImageFolder(programDir.path() + "/pics/");
  EXPECT_EQ(box->LoadUrlImage({"lq紫晶", "http://a.cn/p.bmp", true, {}}), 1);  // registered already
  EXPECT_EQ(box->LoadUrlImage({"new1", "file:///etc/passwd.bmp", true, {}}), 0);
  // Neither call so far went to the network: the first name was known already, and the second
  // address was refused before a download.
  EXPECT_TRUE(desktop.fetched.empty());
  EXPECT_EQ(box->LoadUrlImage({"new1", "http://a.cn/p.bmp", true, {}}), 0);  // the download failed
  desktop.body = "no picture";
  EXPECT_EQ(box->LoadUrlImage({"new1", "http://a.cn/p.bmp", true, {}}), 0);
  desktop.body = TinyBmp();
  EXPECT_EQ(box->LoadUrlImage({"new1", "http://a.cn/p.bmp", true, {}}), 1);
  EXPECT_NE(GetResourceManager().FindImageRecord("new1"), 0u);
  // The fetched BMP is kept in the image folder under its name, with the ending .pps.
  EXPECT_TRUE(std::filesystem::exists(programDir.path() + "/pics/new1.pps"));
  EXPECT_EQ(box->LoadUrlImage({"new1", "http://a.cn/p.bmp", true, {}}), 1);
  // Three downloads: the failed one, the one that was no picture, and the good one.
  EXPECT_EQ(desktop.fetched.size(), 3u);  // the last one was found registered

  // A name that is no plain file name is never written.
  EXPECT_EQ(box->LoadUrlImage({"..\\up", "http://a.cn/q.bmp", true, {}}), 1);
  // The call above still answers 1, so a name unfit for a file does not count as a failed load.
  EXPECT_FALSE(std::filesystem::exists(programDir.path() + "/up.pps"));
  EXPECT_FALSE(std::filesystem::exists(programDir.path() + "/pics/../up.pps"));
}

TEST_F(RichTextBoxTest, DragAtTheEdgesScrollsAndDoubleClickTakesTheParagraph) {
  ChatBox* box = Box(kRtbSelectable | kRtbBackgroundColour);
  // Each line holds its own letter, from "a" to "t", so the copied text tells which line was hit.
  for (int i = 0; i < 20; ++i) box->AppendText(std::string(1, char('a' + i)) + "\n");
  box->OnLeftDown(At(101, 101));
  box->OnDragSelect(At(150, 500));  // below the box: its last row, one line down
  EXPECT_EQ(box->GetScrollPos(), 12);  // the first row below the first line
  EXPECT_EQ(box->GetSelection().end.y, 12 + 99);
  // The pointer's x of 150 is ignored once it is below the box: the selection runs to the last
  // column, so the whole last row is taken.
  EXPECT_EQ(box->GetSelection().end.x, 199);
  box->OnDragSelect(At(150, 20));  // above: its top left, one line up
  EXPECT_EQ(box->GetScrollPos(), 11);  // the last row of the line above
  EXPECT_EQ(box->GetSelection().end.y, 11);
  EXPECT_EQ(box->GetSelection().end.x, 0);

  // Back at the top, screen and text positions differ just by the box's corner: y 117 is text row
  // 17, inside the second line, which begins at 14.
  box->ScrollTo(0);
  box->OnDoubleClick(At(101, 100 + 14 + 3));  // on "b"
  desktop.clipboard.clear();
  box->CopySelection();
  // The paragraph includes its line break.
  EXPECT_EQ(desktop.clipboard, "b\n");
  // The whole kept text, whatever the view shows.
  std::string all;
  for (int i = 0; i < 20; ++i) all += std::string(1, char('a' + i)) + "\n";
  EXPECT_EQ(box->GetKeptText(), all);
}

// Keeps the arguments of the latest call alone, in the order position, range, page, line, page
// step.
class FakeScrollBar : public RichTextScrollBar {
 public:
  void SetRange(int position, int range, int page, int line, int pageStep) override {
    last = {position, range, page, line, pageStep};
  }
  std::vector<int> last;
};

TEST_F(RichTextBoxTest, ScrollBarFollowsEachRender) {
  ChatBox* box = Box(kRtbScrollBar | kRtbFollowEnd);
  FakeScrollBar bar;
  box->SetScrollBar(&bar);
  // Attaching the bar reports to it at once, before any render. With no text the first three
  // values are 0, while the steps are already set: a line of 12 and a page step of three lines.
  EXPECT_EQ(bar.last, (std::vector<int>{0, 0, 0, 12, 36}));
  for (int i = 0; i < 20; ++i) box->AppendText("x\n");
  Tick();
  const int height = box->GetTextHeight();
  EXPECT_EQ(bar.last, (std::vector<int>{height - 100, height, 100, 12, 36}));
}

// Style 1: the box's own bar stands beside the text and reads from the top
// (position 0) down; it tells the box where to scroll and follows each render.
TEST_F(RichTextBoxTest, StyleOneGivesTheBoxItsOwnBarBesideTheText) {
  ChatBox* box = Box(kRtbScrollBar | kRtbFollowEnd);
  ScrollBar* bar = box->GetOwnScrollBar();
  ASSERT_NE(bar, nullptr);
  // The anchor's x and y are its middle, so y 150 is halfway down a box that spans 100 to 200.
  Entity* anchor = bar->GetBoundEntity();
  EXPECT_EQ(anchor->GetX(), 310);  // 10 right of the text's right edge, 300
  EXPECT_EQ(anchor->GetY(), 150);
  EXPECT_EQ(anchor->GetWidth(), 60);  // the page, 100, less 40
  // The bar is built lying down and turned upright, so its width is its height on the screen: 60
  // around y 150 spans 120 to 180.
  EXPECT_EQ(anchor->GetAngle(), 270.0);
  EXPECT_TRUE(anchor->IsVisible());

  for (int i = 0; i < 20; ++i) box->AppendText("x\n");
  Tick();
  const int last = box->GetTextHeight() - box->GetPageHeight();
  ASSERT_GT(last, 0);
  EXPECT_EQ(bar->GetPosition(), last);  // following the end
  // The thumb is as long as the page is of the text and ends where the bar
  // ends: at the bottom of the upright bar, as the view is at the end.
  Entity* thumb = bar->GetThumb()->GetCanvas();
  // Bar length times page over text height, in whole numbers: for a text 278 high, 6000 / 278
  // gives 21.
  EXPECT_EQ(bar->GetThumbLength(), 60 * 100 / box->GetTextHeight());
  // The tolerance of 1 takes up the rounding when the thumb's length is halved.
  EXPECT_NEAR(thumb->GetY() + bar->GetThumbLength() / 2, anchor->GetY() + 30, 1);

  // Sends the bar what a dragged thumb would send, with the mouse at the given screen position. A
  // position beyond either end of the bar counts as that end.
  auto drag = [&](int x, int y) {
    InputEventBlock state = At(x, y);
    world->SendMessage(bar->GetControlId(), kScrollThumbDragged,
                       MessageData::Fresh(std::make_unique<InputEventData>(state)), 0);
  };
  drag(310, 0);  // far above the bar: the top
  EXPECT_EQ(box->GetScrollPos(), 0);
  EXPECT_NEAR(thumb->GetY() - bar->GetThumbLength() / 2, anchor->GetY() - 30, 1);
  world->SendMessage(bar->GetControlId(), kEvWheelDown, MessageData(), 0);
  EXPECT_EQ(box->GetScrollPos(), 36);  // three lines of 12
  drag(310, 299);
  EXPECT_EQ(box->GetScrollPos(), last);
  const int thumbY = thumb->GetY();
  Tick();  // the render's range keeps the thumb where the drag left it
  EXPECT_EQ(bar->GetPosition(), last);
  EXPECT_EQ(thumb->GetY(), thumbY);

  // Saves a picture of the whole screen for a person to look at; no expectation depends on it.
  FrameSurface frame;
  frame.Create(400, 300);
  screen->RenderFrame(0, frame.Buffer());
  SavePixelBufferPng(frame.Buffer(), "rich_text_box_own_bar.png");

  // MoveTo() takes the middle of the box, which was at (200, 150), so the bar moves 50 to the
  // right, from 310 to 360.
  box->MoveTo(250, 150);  // the frame carries the bar
  EXPECT_EQ(anchor->GetX(), 360);
  box->Hide();
  EXPECT_FALSE(anchor->IsVisible());
  // The id is taken while the bar lives, because the style change destroys it and the pointer must
  // not be used afterwards.
  const uint32_t barId = bar->GetControlId();
  box->SetStyle(kRtbFollowEnd);
  EXPECT_EQ(box->GetOwnScrollBar(), nullptr);
  EXPECT_EQ(world->GetControl(barId), nullptr);

  ChatBox* other = Box(kRtbScrollBar);
  const uint32_t otherBar = other->GetOwnScrollBar()->GetControlId();
  other->Destroy();  // the bar goes with the box
  EXPECT_EQ(world->GetControl(otherBar), nullptr);
}

// Records each cursor the router asks for. A picture is logged under a word of its own, so it
// cannot pass for a system cursor.
class CursorLog : public CursorSink {
 public:
  void ShowSystemCursor(std::string_view name) override { shown.emplace_back(name); }
  void ShowCursorPicture(const ResourceManager::CursorHandle&) override { shown.emplace_back("picture"); }
  std::vector<std::string> shown;
};

TEST_F(RichTextBoxTest, HandOverLinksArrowElsewhere) {
  CursorLog cursors;
  router->SetCursorSink(&cursors);
  ChatBox* box = Box(kRtbFollowEnd | kRtbLinks);
  box->AppendText("<e=l>http://a.cn\n");
  box->AppendText("plain\n");
  Tick();
  router->OnMouseMove(103, 105);
  // Calling back() on an empty list is undefined, so the test stops here if no cursor was set.
  ASSERT_FALSE(cursors.shown.empty());
  EXPECT_EQ(cursors.shown.back(), "IDC_HAND");
  router->OnMouseMove(103, 119);
  EXPECT_EQ(cursors.shown.back(), "IDC_ARROW");
  // The log is a local of this test, so the router must let go of it before it is destroyed.
  router->SetCursorSink(nullptr);
}

TEST_F(RichTextBoxTest, SelectionIsDrawnOverTheSelectedGlyphs) {
  ChatBox* box = Box(kRtbFollowEnd | kRtbSelectable);
  box->AppendText("abcd\n");
  Tick();
  box->OnLeftDown(At(101, 101));
  // In text positions the drag runs from (1, 1) to (8, 5). Characters are 6 wide, so it ends
  // inside "b", which covers 6 to 11.
  box->OnDragSelect(At(108, 105));  // over "a" and "b"
  Entity* canvas = box->GetSelectionCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_DOUBLE_EQ(canvas->GetAlpha(), 0.7);
  const uint8_t* px = CanvasEntity::GetPixels(*canvas);
  // The canvas is 200 pixels wide with four bytes a pixel, the last of them alpha.
  auto alphaAt = [&](int x, int y) { return px[(size_t(y) * 200 + size_t(x)) * 4 + 3]; };
  EXPECT_NE(alphaAt(2, 5), 0);
  // Column 9 lies beyond the drag's end at 8 but still within "b": a glyph that is touched is
  // marked in full.
  EXPECT_NE(alphaAt(9, 5), 0);
  EXPECT_EQ(alphaAt(20, 5), 0);  // "d" is not selected
  EXPECT_EQ(alphaAt(2, 40), 0);
}

TEST_F(RichTextBoxTest, ResizeKeepsTheTopGlyphAtTheTop) {
  ChatBox* box = Box(kRtbBackgroundColour);
  for (int i = 0; i < 30; ++i) box->AppendText(std::string(10, char('a' + i % 26)) + "\n");
  box->ScrollTo(14 * 5);  // "f" at the top
  // The five texts above "f" now take ten lines, so its top moves from 70 to 140. Keeping the old
  // scroll position would show an earlier letter.
  box->Resize(30, 100);   // five characters a line: two lines each
  EXPECT_EQ(box->GetTextCanvas()->GetWidth(), 30);
  EXPECT_EQ(box->GetFrameCanvas()->GetWidth(), 30);
  const GlyphRecord* top = box->GetLayout().GlyphAt(0, box->GetLayout().ViewTop());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->code[0], 'f');
}

TEST_F(RichTextBoxTest, BlackTextStaysVisible) {
  ChatBox* box = Box();
  box->SetTextColour(0);
  box->AppendText("a\n");
  Tick();
  const uint8_t* px = CanvasEntity::GetPixels(*box->GetTextCanvas());
  const uint8_t* at = px + (size_t(5) * 200 + 2) * 4;
  // Black is drawn as 1, 1, 1 and opaque, which keeps it apart from the zero bytes of an empty
  // pixel.
  EXPECT_EQ(std::vector<int>(at, at + 4), (std::vector<int>{1, 1, 1, 255}));
  const uint8_t* empty = px + (size_t(50) * 200 + 100) * 4;
  EXPECT_EQ(empty[3], 0);  // nothing drawn: transparent
}

// The control is made by the test, not by markup. Once appended it belongs to its line, and the
// box destroys it when that line is trimmed.
TEST_F(RichTextBoxTest, AppendedControlIsPlacedAndDiesWithItsLine) {
  ChatBox* box = Box();
  box->SetMaxLines(1);
  EmbeddedItem* item = Add(std::make_unique<EmbeddedItem>());
  EngineNode::FrameRect frame;
  item->GetFrameRect(&frame, "lq紫晶", 0);
  const uint32_t id = item->CreateImage(frame, 0, 0);
  box->AppendText("ab");
  box->AppendControl(id);
  box->AppendText("\n");
  Tick();
  ASSERT_EQ(box->GetPlacedControls(), std::vector<uint32_t>{id});
  EXPECT_EQ(item->GetBoundEntity()->GetLeft(), 112);
  box->AppendText("c\n");
  EXPECT_EQ(Object(id), nullptr);
}

}  // namespace
