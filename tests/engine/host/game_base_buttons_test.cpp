/*
 * Checks the buttons of message boxes and the command that resets a table of buttons, using a game
 * without a real window. ShowToast builds a box, the game remembers its canvas id, and the tests
 * find the buttons through the box's children. A simulated click goes through the input router,
 * and the resulting code arrives at the owner object or, without an owner, at the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/anim_entity.h"
#include "engine/core/control_record.h"
#include "engine/core/entity.h"
#include "engine/host/game_base.h"
#include "engine/host/input_router.h"
#include "engine/ui/button_frame.h"
#include "engine/ui/button_text.h"
#include "host_fixture.h"

namespace {

constexpr uint32_t kLeaveCode = 777;

// Remembers the last box it dressed.
class BoxGame : public TestGame {
 public:
  void ShowMessageBox(ToastRecord& record) override {
    GameBase::ShowMessageBox(record);
    boxId = record.canvasId;
  }
  uint32_t boxId = 0;
};

// Collects the codes sent to it, so a test can compare the whole list and notice extra messages as
// well as missing ones.
class Owner : public EngineNode {
 public:
  int OnMessage(EngineMessage* msg) override {
    got.push_back(msg->code);
    return 1;
  }
  std::vector<uint32_t> got;
};

// The fixture is also the creator that a button table asks for its missing entries. The world owns
// the Owner object; `owner` is just a view of it.
class HostButtonsTest : public HostTest, public ButtonFrameCreator {
 protected:
  HostButtonsTest() {
    game.InitDefaults();
    game.Init();
    game.InitScreen(400, 300);
    owner = game.World().RegisterObject(std::make_unique<Owner>());
  }
  // Looked up by id on each call, so it gives null once the box is destroyed instead of a stale
  // pointer.
  Entity* Box() { return game.World().GetEntity(game.boxId); }
  // The dialog buttons bound into the box.
  std::vector<DialogButton*> Buttons() {
    // Goes from child entity to control id to object, and the cast drops children that are not
    // dialog buttons. A destroyed box yields an empty list.
    std::vector<DialogButton*> out;
    Entity* box = Box();
    for (unsigned i = 0; box != nullptr && i < box->GetChildCount(); ++i) {
      auto* b = dynamic_cast<DialogButton*>(game.GetObjectById(box->GetChild(i)->GetControlId()));
      if (b != nullptr) out.push_back(b);
    }
    return out;
  }
  // GetX and GetY are the entity's centre. The move comes first because the press and release
  // carry no position and act on what the router last found under the cursor.
  void Click(const Entity& at) {
    InputRouter* router = game.GetRouter();
    router->OnMouseMove(at.GetX(), at.GetY());
    router->OnLeftButtonDown();
    router->OnLeftButtonUp();
  }
  void CreateFrameButton(BUTTONFRAME&, size_t index) override { created.push_back(index); }

  BoxGame game;
  Owner* owner = nullptr;
  std::vector<size_t> created;
};

TEST_F(HostButtonsTest, AConfirmBoxHasTwoButtonsAtItsThirdsThatEndItOnAClick) {
  game.ShowToast("要离开这张桌子吗？现在离开会输掉", 8, 1000, 200, 150, 100, 80, 210001, 210002, owner);
  Entity* box = Box();
  ASSERT_NE(box, nullptr);
  std::vector<DialogButton*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  const int s = 20;
  ASSERT_GE(box->GetWidth(), 6 * s);  // wide enough that the buttons do not overlap
  const char* captions[] = {"确定", "取消"};
  for (int i = 0; i < 2; ++i) {
    Entity* canvas = buttons[i]->GetCanvas();
    // Multiplying before dividing rounds only once: a width of 200 gives 66 and 133, where 2 *
    // (200 / 3) would give 132.
    EXPECT_EQ(canvas->GetX(), box->GetLeft() + (i + 1) * box->GetWidth() / 3) << i;
    EXPECT_EQ(canvas->GetY(), box->GetBottom() - s) << i;
    EXPECT_EQ(canvas->GetWidth(), 3 * s);
    EXPECT_EQ(canvas->GetHeight(), 2 * s);
    EXPECT_EQ(canvas->GetLayer(), box->GetLayer() + 1);
    EXPECT_EQ(buttons[i]->GetState().caption, captions[i]);
  }
  // The buttons go where the box goes.
  const int x = buttons[1]->GetCanvas()->GetX();
  box->MoveBy(7, 0);
  EXPECT_EQ(buttons[1]->GetCanvas()->GetX(), x + 7);

  const size_t entities = game.World().GetEntityCount();
  Click(*buttons[1]->GetCanvas());
  // The second button sends the second code, and only that one.
  EXPECT_EQ(owner->got, std::vector<uint32_t>{210002});
  EXPECT_EQ(Box(), nullptr);
  // The box and its two button canvases go together, which makes three entities.
  EXPECT_EQ(game.World().GetEntityCount(), entities - 3);
}

TEST_F(HostButtonsTest, ANoticeBoxHasOneCentredConfirmButtonAndAPlainToastNone) {
  game.ShowToast("完成", 1, 1000, 200, 150, 100, 80, 210001, 0, nullptr);
  std::vector<DialogButton*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->GetCanvas()->GetX(), Box()->GetX());
  EXPECT_EQ(buttons[0]->GetState().caption, "确定");
  // With no owner the code is posted for the scene, so it shows up there only after the messages
  // are pumped.
  Click(*buttons[0]->GetCanvas());
  EXPECT_EQ(Box(), nullptr);
  game.PumpMessages();
  EXPECT_EQ(game.sceneCodes, std::vector<uint32_t>{210001});

  game.ShowToast("你好", 0, 1000, 200, 150, 100, 80, 0, 0, nullptr);
  EXPECT_TRUE(Buttons().empty());
}

TEST_F(HostButtonsTest, Command67ResetsOnlyTheAnimatedButtonsOfTheTable) {
  auto button = [&](int type) {
    Entity* e = game.World().CreateEntity(type, "", 50, 50, 10, 10, 0.0, 1, 1, 1.0);
    if (type == kEntityAnim) AnimEntity::SetPictureSource(*e, 0, 0, 0, 10, 10, 0xFF00FF);
    ControlRecord* record = game.World().CreateControlForEntity(e->GetId(), 0x90);
    // Both buttons start disabled and with a leave route to the owner. A reset therefore shows in
    // two ways: the control is enabled again and kLeaveCode arrives.
    record->SetRoute(kEvLeave, kLeaveCode, owner->GetControl()->id, nullptr);
    record->SetEnabled(0);
    return record;
  };
  ControlRecord* anim = button(kEntityAnim);
  ControlRecord* plain = button(kEntityPlain);
  BUTTONFRAME frame(game.World(), *this, 3);
  frame.Entry(0) = {anim->id, anim};
  frame.Entry(1) = {plain->id, plain};  // entry 2 is missing: the table asks its creator

  game.World().PostMessage(67, MessageData::Own(std::make_unique<ButtonFrameBlock>(frame)));
  game.PumpMessages();
  // The animated button was given 0xFF00FF as its back colour, so 0 is the work of the command.
  // The plain one stays disabled and sends no leave message, which is why the owner has a single
  // code.
  EXPECT_EQ(AnimEntity::GetBackColor(*anim->entity), 0u);
  EXPECT_TRUE(anim->IsEnabled());
  EXPECT_FALSE(plain->IsEnabled());
  EXPECT_EQ(owner->got, std::vector<uint32_t>{kLeaveCode});
  EXPECT_EQ(created, std::vector<size_t>{2});
}

}  // namespace
