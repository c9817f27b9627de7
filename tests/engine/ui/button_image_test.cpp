/*
 * Tests the button that is drawn from a picture with one frame per state, and at the end the table
 * that creates buttons on demand. An image button consists of a picture entity and a caption
 * canvas attached to it, so position, alpha and visibility are set on the button and checked on
 * the canvas. Mouse and key events go in through the router or as messages to the control. What
 * comes out is read from the shown frame, the codes the listener got and the recorded sounds.
 */
#include <gmock/gmock.h>

#include "engine/base/engine_log.h"
#include "engine/core/anim_entity.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "engine/ui/button_frame.h"
#include "engine/ui/button_image.h"
#include "engine/ui/button_text.h"
#include "tests/engine/core/log_reader.h"
#include "tests/engine/ui/button_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr uint32_t kClickCode = 600;

// A picture of `frames` frames of w x h one under another, in the process's
// resource manager, registered once per name.
uint32_t Picture(const char* name, int w, int h, int frames) {
  // The fixture asks for its picture before each test, so from the second test on the record is
  // already there.
  if (uint32_t id = GetResourceManager().FindImageRecord(name)) return id;
  EngineImagePtr image(new EngineImage);
  image->width = static_cast<uint16_t>(w);
  image->height = static_cast<uint16_t>(h);
  image->frameCount = static_cast<uint16_t>(frames);
  // Four bytes per pixel for all frames together: 40 x 20 with 4 frames takes 12800 bytes. The
  // array below is created zeroed and belongs to the image, which is then moved into the manager.
  image->pixelBytes = uint32_t(w * h * 4 * frames);
  image->pixels = new uint8_t[image->pixelBytes]();
  // Registered with the extension, but looked up by the bare name, here and in the button's
  // Create.
  return GetResourceManager().RegisterGenerated(std::string(name) + ".imge", RF_LOADED, kTypeImage, kFormatPps,
                                                std::move(image));
}

class ImageButtonTest : public ButtonTest {
 protected:
  // The picture has to be registered before a button is created from it, otherwise the button
  // comes up with a picture of width 0.
  ImageButtonTest() { Picture("四态按钮", 40, 20, 4); }
  // A shown button at (100, 100) that sends kClickCode to the listener.
  ImageButton* Button() {
    ImageButton* b = Add(std::make_unique<ImageButton>());
    b->Create("四态按钮", kClickCode, nullptr, listener->GetControlId());
    b->MoveTo(100, 100);
    b->Show();
    // The caption canvas exists once Create has run, so the fonts cannot be set earlier.
    UseFakeFonts(b->GetCaptionCanvas());
    return b;
  }
  int Frame(const ImageButton* b) const { return AnimEntity::GetFrame(*b->GetPicture()); }
};

TEST_F(ImageButtonTest, CreateTakesFrameZeroAndACaptionCanvasThatFollowsThePicture) {
  ImageButton* parked = Add(std::make_unique<ImageButton>());
  parked->Create("四态按钮", kClickCode, nullptr, 0);
  ASSERT_NE(parked->GetPicture(), nullptr);
  // Create leaves the picture far off the screen until MoveTo places it.
  EXPECT_EQ(parked->GetPicture()->GetX(), -100000);
  // The height is that of one frame, not the 80 of the four frames stacked up.
  EXPECT_EQ(parked->GetPicture()->GetHeight(), 20);

  ImageButton* b = Button();
  Entity* picture = b->GetPicture();
  Entity* caption = b->GetCaptionCanvas();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(picture->GetLayerIndex(), 4);
  EXPECT_EQ(caption->GetParent(), picture);
  EXPECT_EQ(caption->GetX(), 100);
  EXPECT_EQ(caption->GetWidth(), 40);
  EXPECT_TRUE(caption->IsVisible());
  b->SetAlpha(0.5);
  EXPECT_DOUBLE_EQ(caption->GetAlpha(), 0.5);
  b->Hide();
  EXPECT_FALSE(caption->IsVisible());
  // The id is noted before Destroy, because the caption pointer must not be used afterwards.
  // Looking the id up shows that the canvas went with its button.
  uint32_t captionId = caption->GetId();
  b->Destroy();
  EXPECT_EQ(world->GetEntity(captionId), nullptr);
}

// A name with no picture behind it is no error for the caller: the picture entity still exists,
// with width 0, and the caption is stored as usual.
TEST_F(ImageButtonTest, AButtonWithoutItsPictureTakesACaptionAndShowsNothing) {
  ImageButton* b = Add(std::make_unique<ImageButton>());
  b->Create("没有这张图", kClickCode, nullptr, 0);
  b->SetCaption("复制", 0, 0, 0);
  EXPECT_EQ(b->GetCaption(), "复制");
  EXPECT_EQ(b->GetPicture()->GetWidth(), 0);
}

TEST_F(ImageButtonTest, FramesAndSoundsFollowTheMouse) {
  ImageButton* b = Button();
  // The order is press, hover, leave. The recorded order below is that of the events instead:
  // entering plays 29011, pressing 29010 and leaving the file.
  b->SetSounds(TypedValue::FromInt(29010), TypedValue::FromInt(29011), TypedValue::FromText("leave.wav"));
  audio.Take();
  router->OnMouseMove(100, 100);
  EXPECT_EQ(Frame(b), kFrameHover);
  router->OnLeftButtonDown();
  EXPECT_EQ(Frame(b), kFramePressed);
  router->OnLeftButtonUp();
  EXPECT_EQ(Frame(b), kFrameHover);
  // The click is sent once for the whole press and release.
  EXPECT_THAT(listener->got, ElementsAre(kClickCode));
  router->OnMouseMove(300, 250);
  EXPECT_EQ(Frame(b), kFrameNormal);
  EXPECT_THAT(audio.Take(),
              ElementsAre(SystemSound(29011), SystemSound(29010), "simple file snd/leave.wav nostop"));
  // The frame changes at once, without waiting for a mouse event.
  b->SetEnabled(0);
  EXPECT_EQ(Frame(b), kFrameDisabled);
  b->SetEnabled(1);
  EXPECT_EQ(Frame(b), kFrameNormal);
}

// A value that reads as a nonzero number names a program sound, even when it was made from text,
// as "29011" was. Zero and an unset value are silent, and any other text is taken as a file in the
// sound directory.
TEST_F(ImageButtonTest, SoundValues) {
  struct Case {
    const char* name;
    TypedValue value;
    std::vector<std::string> played;
  };
  std::vector<Case> cases = {
      {"Unset", TypedValue(), {}},
      {"IntegerZero", TypedValue::FromInt(0), {}},
      {"Integer", TypedValue::FromInt(29010), {SystemSound(29010)}},
      {"TextThatIsANumber", TypedValue::FromText("29011"), {SystemSound(29011)}},
      {"TextZero", TypedValue::FromText("0"), {}},
      {"FileName", TypedValue::FromText("ding.wav"), {"simple file snd/ding.wav nostop"}},
  };
  ImageButton* b = Button();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b->SetSounds(c.value, TypedValue(), TypedValue());
    audio.Take();
    // The press is sent straight to the control, so no hover event mixes its own sound into the
    // list.
    world->SendMessage(b->GetControlId(), kEvLeftDown, MessageData(), 0);
    EXPECT_EQ(audio.Take(), c.played);
  }
}

TEST_F(ImageButtonTest, HotKeyClicksOnlyWhenShown) {
  ImageButton* b = Button();
  b->SetHotKey(32);
  // Route and capture are in place before either key press, so visibility is all that differs
  // between the two.
  b->SetRoute(kEvKeyDown, 0, nullptr);
  b->SetCapture();
  b->Hide();
  router->OnKeyDown(32, 1, 0);
  EXPECT_THAT(listener->got, IsEmpty());
  b->Show();
  router->OnKeyDown(32, 1, 0);
  EXPECT_THAT(listener->got, ElementsAre(kClickCode));
}

// Changing the picture swaps the picture id alone: the pressed state set before is still the frame
// shown.
TEST_F(ImageButtonTest, NewPictureKeepsTheFrameShown) {
  uint32_t other = Picture("另一按钮", 50, 30, 4);
  ImageButton* b = Button();
  b->SetState(kFramePressed);
  b->SetPicture("另一按钮");
  auto* data = AnimEntity::Data(*b->GetPicture());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->picture.pictureId, other);
  EXPECT_EQ(Frame(b), kFramePressed);
}

TEST_F(ImageButtonTest, CaptionTipAndDrag) {
  ImageButton* b = Button();
  b->SetCaption("确定", 0, 0, 0);
  EXPECT_EQ(fonts.DrawnText(), "确定");
  EXPECT_EQ(b->GetCaption(), "确定");
  b->SetTipText(TypedValue::FromText("提示"));
  EXPECT_EQ(b->GetTipText().GetText(), "提示");

  b->SetRoute(kEvLeftDrag, 0, nullptr);
  InputEventBlock state;
  state.x = 30;
  state.y = 40;
  // The button moves to the position in the message. Just the picture is placed, and the caption
  // canvas follows as its child, so its y becomes 40 as well.
  world->SendMessage(b->GetControlId(), kEvLeftDrag, MessageData::Fresh(std::make_unique<InputEventData>(state)), 0);
  EXPECT_EQ(b->GetPicture()->GetX(), 30);
  EXPECT_EQ(b->GetCaptionCanvas()->GetY(), 40);
}

// Builds text buttons for the table and counts how often.
class FrameOwner : public ButtonFrameCreator {
 public:
  explicit FrameOwner(EngineCore& w) : world(w) {}
  void CreateFrameButton(BUTTONFRAME& frame, size_t index) override {
    ++made;
    auto* b = world.RegisterObject(std::make_unique<TextButton>());
    b->Create(0, 1, nullptr, 50, 50, 20, 20, 1);
    // The entry's id is how the table learns of the new button. The button itself belongs to the
    // world, which took it over in RegisterObject.
    frame.Entry(index).controlId = b->GetControlId();
  }
  EngineCore& world;
  int made = 0;
};

// A table of 2 accepts the indices 0 and 1. A button is made at the first request and then
// returned again, made anew once it has been destroyed, and for index 2 the creator is not even
// called: the result is null and a line in the log.
TEST_F(ButtonTest, ButtonFrameMakesMissingButtonsAndRefusesIndicesBeyondTheTable) {
  FrameOwner owner(*world);
  BUTTONFRAME frame(*world, owner, 2);
  ControlRecord* first = frame.GetButton(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(frame.GetButton(1), first);
  EXPECT_EQ(owner.made, 1);
  // The button is destroyed behind the table's back. The count of made buttons proves the
  // replacement, since a new record could lie at the old address.
  static_cast<EngineNode*>(first->owner)->Destroy();
  ControlRecord* again = frame.GetButton(1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(owner.made, 2);
  EXPECT_EQ(frame.Entry(1).record, again);

  LogReader log;
  EXPECT_EQ(frame.GetButton(2), nullptr);
  EXPECT_EQ(owner.made, 2);
  EXPECT_THAT(log.Appended(), HasSubstr("BUTTONFRAME::GetButton错误,一个越界的请求"));
}

}  // namespace
