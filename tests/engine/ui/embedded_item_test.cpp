// Pictures, animations, buttons and link objects inside a rich text box:
// what they copy as, animations that stop out of view and resume in step,
// buttons and links that ask their box to open an address.

#include "engine/core/anim_entity.h"
#include "engine/core/engine_core.h"
#include "rich_text_box_fixture.h"

namespace {

class EmbeddedItemTest : public RichTextBoxTest {
 protected:
  EmbeddedItemTest() {
    RegisterPicture("lq转圈", 16, 14, 4, 100);
    RegisterPicture("lq按钮", 30, 12, 4);
  }
  EmbeddedItem* ItemOf(ChatBox* box, size_t glyph) {
    return dynamic_cast<EmbeddedItem*>(Object(uint32_t(box->GetLayout().Glyphs().at(glyph).object)));
  }
  // In steps of 10 ms, as the engine's frames pass.
  void Advance(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) {
      clock->Advance(10);
      world->RunApplies();
      Drain();
    }
  }
};

TEST_F(EmbeddedItemTest, CopyTextByKind) {
  ChatBox* box = Box();
  box->AppendText("<z=lq紫晶><m=lq转圈>\n");
  EXPECT_EQ(ItemOf(box, 0)->GetDisplayText(), "[图片]");  // the markup's copy text
  EmbeddedItem* animation = Add(std::make_unique<EmbeddedItem>());
  animation->CreateAnimation("lq转圈", 0, 0);
  EXPECT_EQ(animation->GetDisplayText(), "[动画]");
  struct Case {
    int kind;
    const char* shown;
  };
  for (Case c : {Case{4, "[按钮]"}, Case{0, "[未知物体]"}}) {
    EmbeddedItem* item = Add(std::make_unique<EmbeddedItem>());
    if (c.kind == 4) item->CreateButton("lq按钮", box->GetControlId(), 0, 0);
    EXPECT_EQ(item->GetDisplayText(), c.shown);
    item->SetDisplayText("#悟空");
    EXPECT_EQ(item->GetDisplayText(), "#悟空");
  }
}

TEST_F(EmbeddedItemTest, SizeFromTheMarkupReplacesTheFrames) {
  ChatBox* box = Box();
  box->AppendText("<z=lq紫晶,0,32,28>\n");
  Entity* e = ItemOf(box, 0)->GetBoundEntity();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetWidth(), 32);
  EXPECT_EQ(e->GetHeight(), 28);
  EXPECT_EQ(e->GetLayerIndex(), 4);
}

TEST_F(EmbeddedItemTest, AnimationStopsOutOfViewAndResumesInStep) {
  ChatBox* box = Box(kRtbBackgroundColour);
  box->AppendText("<m=lq转圈>\n");
  for (int i = 0; i < 20; ++i) box->AppendText("x\n");
  EmbeddedItem* item = ItemOf(box, 0);
  Entity* e = item->GetBoundEntity();
  Advance(30);  // the first render shows it and starts its wait
  ASSERT_TRUE(e->IsVisible());
  EXPECT_NE(item->GetPendingWait(), 0u);
  const int first = AnimEntity::GetFrame(*e);
  Advance(200);  // the wait counts from its first engine frame
  EXPECT_EQ(AnimEntity::GetFrame(*e), (first + 1) % 4);

  box->ScrollToEnd();  // out of the text area
  Advance(30);
  EXPECT_FALSE(e->IsVisible());
  Advance(200);
  EXPECT_EQ(item->GetPendingWait(), 0u);  // stopped after its frame
  const int stopped = AnimEntity::GetFrame(*e);
  Advance(300);
  EXPECT_EQ(AnimEntity::GetFrame(*e), stopped);

  box->ScrollTo(0);
  Advance(30);
  EXPECT_TRUE(e->IsVisible());
  EXPECT_NE(item->GetPendingWait(), 0u);
  // In step with the time since the item was made, like every copy of it.
  EXPECT_EQ(AnimEntity::GetFrame(*e), int((platform::GetTickCount() - 1000) % 400 / 100));
}

TEST_F(EmbeddedItemTest, ButtonClickAsksItsBoxToOpenItsAddress) {
  ChatBox* box = Box(kRtbFollowEnd | kRtbLinks);
  box->AppendText("<url_btn=http://a.cn/vip,lq按钮>\n");
  Advance(30);
  EmbeddedItem* button = ItemOf(box, 0);
  ASSERT_NE(button, nullptr);
  Entity* e = button->GetBoundEntity();
  router->OnMouseMove(e->GetX(), e->GetY());
  EXPECT_EQ(AnimEntity::GetFrame(*e), 1);  // hover
  router->OnLeftButtonDown();
  EXPECT_EQ(AnimEntity::GetFrame(*e), 2);
  router->OnLeftButtonUp();
  Drain();
  EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://a.cn/vip"});
}

TEST_F(EmbeddedItemTest, LinkButtonWithoutAddressOrBoxDoesNothing) {
  ChatBox* box = Box();
  LinkButton* empty = Add(std::make_unique<LinkButton>());
  empty->Create("", "", box->GetControlId());
  empty->OnClick();
  EXPECT_TRUE(desktop.opened.empty());
  EXPECT_EQ(empty->GetHoverPicture(), nullptr);
  empty->OnEnter();  // no hover picture: nothing to show

  LinkButton* orphan = Add(std::make_unique<LinkButton>());
  orphan->Create("http://a.cn", "lq紫晶", 0);
  orphan->OnClick();  // no box receives it
  orphan->OnEnter();
  ASSERT_NE(orphan->GetHoverPicture(), nullptr);
  EXPECT_FALSE(orphan->GetHoverPicture()->IsVisible());
  EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(EmbeddedItemTest, LinkHoverPictureFadesInOverTheBoxAndGoesWithTheLink) {
  ChatBox* box = Box(kRtbFollowEnd | kRtbLinks);
  box->AppendText("<url_text=https://a.cn,临,lq紫晶>\n");
  auto* link = dynamic_cast<LinkButton*>(Object(uint32_t(box->GetLayout().Glyphs()[0].object)));
  ASSERT_NE(link, nullptr);
  Entity* hover = link->GetHoverPicture();
  ASSERT_NE(hover, nullptr);
  const uint32_t hoverId = hover->GetId();
  box->OnMouseMove(At(102, 105));
  EXPECT_TRUE(hover->IsVisible());
  EXPECT_EQ(hover->GetLayer(), box->GetFrameCanvas()->GetLayer() + 100);
  EXPECT_EQ(hover->GetX(), box->GetFrameCanvas()->GetX());
  EXPECT_EQ(hover->GetAlpha(), 0.0);
  for (int i = 0; i < 20; ++i) Advance(50);
  EXPECT_DOUBLE_EQ(hover->GetAlpha(), 1.0);
  box->OnMouseMove(At(190, 190));
  EXPECT_FALSE(hover->IsVisible());
  box->Clear();
  EXPECT_EQ(world->GetEntity(hoverId), nullptr);
}

}  // namespace
