/*
 * Tests the button that draws its own box and caption on a canvas, and the dialog button built on
 * it, which removes itself or its box when clicked. A mouse event reaches the button by its
 * routes, changes the state bits, the alpha and the sound, and on release sends the click code to
 * the listener or, with target 0, to the world's message queue. Other messages save, restore and
 * fill the button's data through blocks that are either lent or owned, and several tests turn on
 * who frees them. Objects that a click may destroy are checked by id afterwards.
 */
#include <gmock/gmock.h>

#include "engine/ui/button_messages.h"
#include "engine/ui/button_text.h"
#include "tests/engine/render/canvas_fixtures.h"
#include "tests/engine/ui/button_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr uint32_t kClickCode = 500;

// The button's result for a message with a lent block, as its sender reads it back.
int Lent(EngineControl* b, uint32_t code, DataBlock* block) {
  // The block is lent, so it stays with the caller, who can read what the button wrote into it.
  // The direct call also returns the button's own answer without passing through the world.
  EngineMessage msg{code, MessageData::Lend(block), 0};
  return b->OnMessage(&msg);
}

class TextButtonTest : public ButtonTest {
 protected:
  // An 80 x 30 button at (100, 100) that sends kClickCode to the listener.
  template <class T = TextButton>
  T* Button(int x = 100, int shown = 1) {
    // The dialog tests put DialogButton in for T, so it has to accept the same Create arguments.
    T* b = Add(std::make_unique<T>());
    b->Create(listener->GetControlId(), kClickCode, nullptr, x, 100, 80, 30, shown);
    UseFakeFonts(b->GetCanvas());
    return b;
  }
};

TEST_F(TextButtonTest, CreateMakesAKeyedCanvasOnTheTopLayerThatTheButtonOwns) {
  TextButton* b = Button();
  Entity* canvas = b->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetLayerIndex(), 4);
  EXPECT_TRUE(canvas->IsVisible());
  EXPECT_TRUE(canvas->IsMouseSensitive());
  EXPECT_DOUBLE_EQ(canvas->GetAlpha(), 0.8);
  EXPECT_EQ(CanvasEntity::Data(*canvas)->fillColour, kNoColour);
  // A new button carries the hovered bit although the mouse has not been near it, while its alpha
  // is the idle 0.8.
  EXPECT_EQ(b->GetState().state, kButtonHovered | kButtonNormal);
  for (int event : {kEvEnter, kEvLeave, kEvLeftDown, kEvLeftUp, kEvClick}) {
    const EventRoute* route = b->GetControl()->GetRoute(event);
    ASSERT_NE(route, nullptr) << event;
    EXPECT_EQ(route->command, uint32_t(event));
    // The button routes its mouse events to itself under their own codes, which is how they arrive
    // in its OnMessage.
    EXPECT_EQ(route->target, b->GetControlId());
  }
  EXPECT_FALSE(Button(300, 0)->GetCanvas()->IsVisible());
}

// The alpha tells the states apart: 0.8 idle, 1.0 under the mouse, 0.3 pressed. The click goes out
// on release, so the listener has nothing after the press alone.
TEST_F(TextButtonTest, LookAndSoundsFollowTheMouse) {
  TextButton* b = Button();
  // The order is hover, press, leave, unlike ImageButton::SetSounds, which takes the press sound
  // first.
  b->SetSounds(29011, 29010, 29012);
  audio.Take();
  router->OnMouseMove(100, 100);
  EXPECT_DOUBLE_EQ(Alpha(b), 1.0);
  EXPECT_EQ(b->GetState().state, kButtonHovered);
  router->OnLeftButtonDown();
  EXPECT_DOUBLE_EQ(Alpha(b), 0.3);
  EXPECT_EQ(b->GetState().state, kButtonHovered | kButtonPressed);
  EXPECT_THAT(listener->got, IsEmpty());
  router->OnLeftButtonUp();
  EXPECT_DOUBLE_EQ(Alpha(b), 1.0);
  // After the release the hovered bit is gone although the mouse is still over the button and the
  // alpha says so.
  EXPECT_EQ(b->GetState().state, kButtonNormal);
  EXPECT_THAT(listener->got, ElementsAre(kClickCode));
  router->OnMouseMove(300, 250);
  EXPECT_DOUBLE_EQ(Alpha(b), 0.8);
  EXPECT_THAT(audio.Take(), ElementsAre(SystemSound(29011), SystemSound(29010), SystemSound(29012)));
}

// Sounds are off until SetSounds is called, and the click works without them.
TEST_F(TextButtonTest, ButtonWithoutSoundsPlaysNothing) {
  Button();
  audio.Take();
  Click(100, 100);
  EXPECT_THAT(audio.Take(), IsEmpty());
  EXPECT_THAT(listener->got, ElementsAre(kClickCode));
}

TEST_F(TextButtonTest, DisabledStaysDimUntilEnabled) {
  TextButton* b = Button();
  b->SetEnabled(0);
  EXPECT_DOUBLE_EQ(Alpha(b), 0.3);
  // Moving onto the button would raise the alpha to 1.0, and pressing would send the click. Both
  // stay out while it is disabled.
  Click(100, 100);
  EXPECT_DOUBLE_EQ(Alpha(b), 0.3);
  EXPECT_THAT(listener->got, IsEmpty());
  b->SetEnabled(1);
  EXPECT_DOUBLE_EQ(Alpha(b), 0.8);
  EXPECT_EQ(b->GetState().state & kButtonPressed, 0);
}

// One row sets the three conditions for a hot key click: the button is shown, its click route is
// in place and the key is the right one, 13.
struct HotKeyCase {
  const char* name;
  bool shown;
  bool clickRoute;
  uint32_t key;
  bool clicks;
};

class HotKeyTest : public TextButtonTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKeyTest, KeyDownWithTheHotKey) {
  const HotKeyCase& c = GetParam();
  TextButton* b = Button(100, c.shown);
  b->SetHotKey(13);
  b->SetSounds(0, 29010, 0);
  b->SetRoute(kEvKeyDown, 0, nullptr);
  // Overwrites the route made by Create with command 0 and target 0, so the click leads nowhere.
  if (!c.clickRoute) b->GetControl()->SetRoute(kEvClick, 0, 0, nullptr);
  b->SetCapture();
  // Drops what creating the button may have recorded, so the list holds the effects of the key
  // alone.
  audio.Take();
  router->OnKeyDown(c.key, 1, 0);
  // Click and press sound go together: a refused key gives neither.
  EXPECT_EQ(listener->got, c.clicks ? Codes{kClickCode} : Codes{});
  EXPECT_EQ(audio.Take(), c.clicks ? std::vector<std::string>{SystemSound(29010)} : std::vector<std::string>{});
}

// The first row meets all conditions and each other row breaks exactly one of them, so a failing
// name points to its condition.
INSTANTIATE_TEST_SUITE_P(Cases, HotKeyTest,
                         ::testing::Values(HotKeyCase{"Shown", true, true, 13, true},
                                           HotKeyCase{"Hidden", false, true, 13, false},
                                           HotKeyCase{"OtherKey", true, true, 27, false},
                                           HotKeyCase{"NoClickRoute", true, false, 13, false}),
                         [](const ::testing::TestParamInfo<HotKeyCase>& p) { return p.param.name; });

// Target 0 queues the clicks instead of delivering them to a control. Both queued messages point
// at the one block the button owns, so they must not free it: the counter stays 0 after the first
// is settled and reaches 1 when the button dies. Destroying the button also takes the second
// message out of the queue.
TEST_F(TextButtonTest, ClickForTheSceneLendsTheButtonsDataAndGoesWithTheButton) {
  int deaths = 0;
  struct Counted : DataBlock {
    explicit Counted(int* n) : deaths(n) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
  };
  TextButton* b = Add(std::make_unique<TextButton>());
  b->Create(0, kClickCode, std::make_unique<Counted>(&deaths), 100, 100, 80, 30, 1);
  world->SendMessage(b->GetControlId(), kEvClick, MessageData(), 0);
  world->SendMessage(b->GetControlId(), kEvClick, MessageData(), 0);
  ASSERT_EQ(world->GetMessageCount(), 2u);
  EngineMessage first = world->PopMessage();
  EXPECT_EQ(first.code, kClickCode);
  EXPECT_EQ(first.data.Get(), b->GetClick().Data());
  first.data.Settle();
  EXPECT_EQ(deaths, 0);  // lent: the next click sends it again
  b->Destroy();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(world->GetMessageCount(), 0u);  // the queued click no longer points at it
}

// The canvas is put at the position in the message itself, not shifted by the distance moved.
TEST_F(TextButtonTest, DragMovesTheButtonToTheCursor) {
  TextButton* b = Button();
  b->SetRoute(kEvLeftDrag, 0, nullptr);
  InputEventBlock state;
  state.x = 150;
  state.y = 60;
  world->SendMessage(b->GetControlId(), kEvLeftDrag, MessageData::Fresh(std::make_unique<InputEventData>(state)), 0);
  EXPECT_EQ(b->GetCanvas()->GetX(), 150);
  EXPECT_EQ(b->GetCanvas()->GetY(), 60);
}

// The font size is 20: 2*80/6 would allow 26, but the height caps it at 30/1.5. The caption's y of
// 5 is then (30 - 20) / 2.
TEST_F(TextButtonTest, CaptionIsFittedAndDrawnOverFillAndBorder) {
  TextButton* b = Button();
  b->SetBackColour(0x00FF00, 0);
  b->SetBorderColour(0x0000FF, 0);
  b->SetCaption("确定", 0, 0, 1, 0);
  Entity* canvas = b->GetCanvas();
  CanvasData* data = CanvasEntity::Data(*canvas);
  EXPECT_EQ(fonts.DrawnText(), "确定");
  EXPECT_EQ(data->style.size, 20);
  EXPECT_EQ(b->GetState().captionX, 10);
  EXPECT_EQ(b->GetState().captionY, 5);
  EXPECT_EQ(PixelOf(*canvas, 0, 0), data->ColorToPixel(0x0000FF));
  // This point lies inside the border and above the caption, which starts at y 5, so it shows the
  // bare fill.
  EXPECT_EQ(PixelOf(*canvas, 40, 2), data->ColorToPixel(0x00FF00));
  EXPECT_DOUBLE_EQ(Alpha(b), 1.0);  // visible and not pressed: bit 1 of the initial state
  // A caption longer than the box holds is shortened.
  b->SetCaption("一二三四五六七八九十", 0, 0, 0, 0);
  EXPECT_EQ(b->GetState().caption.substr(b->GetState().caption.size() - 2), "..");
}

// A repaint clears the hovered bit of the first state. With its click route the button gets the
// idle alpha, without one it is as dim as a disabled button.
TEST_F(TextButtonTest, RepaintOfAHiddenButtonDependsOnItsClickRoute) {
  TextButton* b = Button(100, 0);
  b->Repaint();
  EXPECT_DOUBLE_EQ(Alpha(b), 0.8);
  EXPECT_EQ(b->GetState().state, kButtonNormal);
  b->GetControl()->SetRoute(kEvClick, 0, 0, nullptr);
  b->Repaint();
  EXPECT_DOUBLE_EQ(Alpha(b), 0.3);
}

TEST_F(TextButtonTest, ResizeRescalesTheCanvasAndFitsTheCaptionAgain) {
  TextButton* b = Button();
  b->SetCaption("确定", 0, 0, 1, 0);
  // Doubling both sides doubles the font size, which was 20 before.
  b->Resize(160, 60, 0);
  Entity* canvas = b->GetCanvas();
  EXPECT_EQ(canvas->GetWidth(), 160);
  EXPECT_EQ(CanvasEntity::Data(*canvas)->buffer.height, 60);
  EXPECT_EQ(CanvasEntity::Data(*canvas)->style.size, 40);  // 2*160/6 = 53, capped by 60/1.5
}

TEST_F(TextButtonTest, CaptionStateAndUserDataMessages) {
  TextButton* b = Button();
  uint32_t id = b->GetControlId();
  // The block is owned by the message, so the button has to copy the caption out of it.
  world->SendMessage(id, MSG_SET_CAPTION, MessageData::Own(std::make_unique<ButtonTextBlock>("取消")), 0);
  EXPECT_EQ(b->GetState().caption, "取消");

  TextButtonStateBlock saved;
  // Saving copies the state into the block, so the later changes to the button do not reach it.
  EXPECT_EQ(Lent(b, MSG_SAVE_STATE, &saved), 0);
  EXPECT_EQ(saved.state.caption, "取消");
  b->SetCaption("确定", 0, 0, 0, 0);
  // Set after saving, so the restore has to bring back kNoColour along with the old caption.
  b->SetBorderColour(0x123456, 0);
  EXPECT_EQ(Lent(b, MSG_RESTORE_STATE, &saved), 0);
  EXPECT_EQ(b->GetState().caption, "取消");
  EXPECT_EQ(b->GetState().borderColour, kNoColour);

  b->SetUserDataSize(4);
  // One byte more than the size of 4 set above. The 5 is dropped, as the wide read further down
  // shows by the 0 in its fifth place.
  ButtonBytesBlock in({1, 2, 3, 4, 5});
  EXPECT_EQ(Lent(b, MSG_SET_USER_DATA, &in), 0);
  ButtonBytesBlock out({0, 0, 0});
  EXPECT_EQ(Lent(b, MSG_GET_USER_DATA, &out), 0);
  EXPECT_EQ(out.bytes, (std::vector<uint8_t>{1, 2, 3}));  // never more than either block holds
  ButtonBytesBlock wide({0, 0, 0, 0, 0, 0});
  Lent(b, MSG_GET_USER_DATA, &wide);
  EXPECT_EQ(wide.bytes, (std::vector<uint8_t>{1, 2, 3, 4, 0, 0}));
  // An owned block is not kept: the dispatcher frees it (the leak checker would tell).
  EXPECT_EQ(world->SendMessage(id, MSG_GET_USER_DATA, MessageData::Own(std::make_unique<ButtonBytesBlock>(
                                                           std::vector<uint8_t>(2))), 0), 1);
}

// A box with two buttons whose canvases are bound to it, so that the end of the box ends them too.
// The ids are stored at once, because the pointers are of no use after a click has destroyed the
// buttons.
class DialogButtonTest : public TextButtonTest {
 protected:
  DialogButtonTest() {
    box = world->CreateEntity(kEntityPlain, "", 200, 150, 300, 200, 0.0, 1, 1, 1.0);
    box->AttachToScreen(screen, 4);
    ok = Button<DialogButton>(150);
    cancel = Button<DialogButton>(250);
    // kBindDestroy is what lets one click on a closing button take the other button along.
    world->AttachChildEntity(box, ok->GetCanvas(), kBindDestroy);
    world->AttachChildEntity(box, cancel->GetCanvas(), kBindDestroy);
    okId = ok->GetControlId();
    cancelId = cancel->GetControlId();
  }
  Entity* box = nullptr;
  DialogButton* ok = nullptr;
  DialogButton* cancel = nullptr;
  uint32_t okId = 0;
  uint32_t cancelId = 0;
};

// The click is delivered first and the clicked button then removes itself. The box and the other
// button stay.
TEST_F(DialogButtonTest, WithoutTheCloseFlagAClickRemovesOnlyItself) {
  uint32_t boxId = box->GetId();
  Click(150, 100);
  EXPECT_THAT(listener->got, ElementsAre(kClickCode));
  EXPECT_EQ(world->GetControl(okId), nullptr);
  EXPECT_NE(world->GetControl(cancelId), nullptr);
  EXPECT_NE(world->GetEntity(boxId), nullptr);
}

TEST_F(DialogButtonTest, WithTheCloseFlagAClickRemovesTheBoxAndItsButtons) {
  uint32_t boxId = box->GetId();
  // With the flag set the click destroys the box, and both buttons go with it through their bound
  // canvases.
  ok->SetCloseOnClick(1);
  Click(150, 100);
  EXPECT_THAT(listener->got, ElementsAre(kClickCode));
  EXPECT_EQ(world->GetEntity(boxId), nullptr);
  EXPECT_EQ(world->GetControl(okId), nullptr);
  EXPECT_EQ(world->GetControl(cancelId), nullptr);
}

// The receiver destroys the button while the button is still sending its click. Anything
// DialogButton does after that send has to allow for its own object being gone.
TEST_F(TextButtonTest, DialogButtonWhoseClickEndsItAlreadyStopsThere) {
  // The click's receiver destroys the button at once.
  class Ender : public EngineControl {
   public:
    int OnMessage(EngineMessage*) override {
      if (victim != nullptr) victim->Destroy();
      // Forgets the button, so a further message cannot destroy it twice.
      victim = nullptr;
      return 1;
    }
    EngineNode* victim = nullptr;
  };
  Ender* ender = Add(std::make_unique<Ender>());
  auto* b = Add(std::make_unique<DialogButton>());
  b->Create(ender->GetControlId(), kClickCode, nullptr, 100, 100, 80, 30, 1);
  ender->victim = b;
  // Read before the click, since b is no longer valid after it.
  uint32_t id = b->GetControlId();
  world->SendMessage(id, kEvClick, MessageData(), 0);
  EXPECT_EQ(world->GetControl(id), nullptr);
}

}  // namespace
