/*
 * Checks a popup list that stacks item controls on a background it draws itself and, while shown,
 * takes over the router's click route so that a click elsewhere closes it. An item's click reaches
 * the list as a pick message; the list then makes that item current and fires the item's own pick
 * route, which ends at the listener. Tests therefore look at three places: the geometry and pixels
 * of the background, the router's current click route, and the codes the listener received. The
 * route saved by Popup() has to return to the router whether the list is closed or destroyed.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/popup_list.h"
#include "tests/engine/ui/button_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr uint32_t kPicked = 900;
constexpr uint32_t kStepped = 901;
constexpr uint32_t kSceneClick = 902;

class Item : public EngineControl {};

class PopupListTest : public ButtonTest {
 protected:
  PopupListTest() {
    list = Add(std::make_unique<PopupList>());
    // 7 is the parameter the list hands back; 5 is the border and the gap between items, in
    // pixels, used in the sums below.
    list->Create(7, 5);
  }

  // A w x h item whose click picks it and whose pick and step routes reach the listener.
  Item* MakeItem(int w, int h) {
    Item* item = Add(std::make_unique<Item>());
    item->BindEntity(MakeEntity(0, 0, w, h));
    // The click goes to the list, not to the listener: what the listener hears has passed through
    // the list, which fires the other two routes.
    item->GetControl()->SetRoute(kEvClick, MSG_LIST_PICK, list->GetControlId(), nullptr);
    item->GetControl()->SetRoute(kListPickRoute, kPicked, listener->GetControlId(), nullptr);
    item->GetControl()->SetRoute(kListNextRoute, kStepped, listener->GetControlId(), nullptr);
    return item;
  }
  // A message as an item's routed event carries it.
  int FromControl(uint32_t code, uint32_t sender) {
    InputEventBlock state;
    // The list learns which item is meant from the hovered control in the event data, so setting
    // this is enough to pose as any control.
    state.hoveredControl = sender;
    EngineMessage msg{code, MessageData::Fresh(std::make_unique<InputEventData>(state)), list->GetControlId()};
    return list->OnMessage(&msg);
  }
  uint32_t Pixel(int x, int y) {
    Entity* bg = list->GetBoundEntity();
    uint32_t p = 0;
    // Pixels take 4 bytes each and rows follow one another without padding.
    std::memcpy(&p, CanvasEntity::GetPixels(*bg) + (size_t(y) * size_t(bg->GetWidth()) + size_t(x)) * 4, 4);
    return p;
  }
  // Converts a colour to the canvas's own pixel format, so that it can be compared with what
  // Pixel() reads.
  uint32_t Pen(uint32_t colour) { return CanvasEntity::Data(*list->GetBoundEntity())->ColorToPixel(colour); }
  const EventRoute* RouterClick() { return router->GetControl()->GetRoute(kEvClick); }

  PopupList* list = nullptr;
};

TEST_F(PopupListTest, ItemsStackOnABorderedBackgroundAsWideAsTheFirstItem) {
  Entity* bg = list->GetBoundEntity();
  ASSERT_NE(bg, nullptr);
  // Without items the background is kept far off the screen and is 1 wide.
  EXPECT_EQ(bg->GetX(), -100000);
  EXPECT_EQ(bg->GetWidth(), 1);
  EXPECT_EQ(list->GetParameter(), 7);

  Item* first = MakeItem(40, 20);
  Item* second = MakeItem(60, 10);
  EXPECT_EQ(list->AddItem(first->GetControlId()), 1);
  EXPECT_EQ(list->AddItem(second->GetControlId()), 2);
  list->MoveTo(200, 150);

  // The second item is 60 wide but does not widen the list: the first one sets 40 + 10 = 50. The
  // height is 5 + 25 + 15 = 45, and the pixel buffer must follow both.
  EXPECT_EQ(bg->GetWidth(), 40 + 2 * 5);
  EXPECT_EQ(bg->GetHeight(), 5 + (20 + 5) + (10 + 5));
  EXPECT_EQ(CanvasEntity::Data(*bg)->buffer.width, 50);
  EXPECT_EQ(CanvasEntity::Data(*bg)->buffer.height, 45);
  for (Item* item : {first, second}) {
    EXPECT_EQ(item->GetBoundEntity()->GetX(), bg->GetX());
    EXPECT_EQ(item->GetLayer(), list->GetLayer() + 2);
    EXPECT_EQ(item->GetControl()->parentId, list->GetControlId());
  }
  EXPECT_EQ(first->GetBoundEntity()->GetTop(), bg->GetTop() + 5);
  EXPECT_EQ(second->GetBoundEntity()->GetTop(), first->GetBoundEntity()->GetTop() + 20 + 5);

  // The first two points are opposite corners of the 50 x 45 background and the third is on its
  // left edge, all in the border colour; (10, 10) lies inside and shows the fill.
  EXPECT_EQ(Pixel(0, 0), Pen(0x000000));
  EXPECT_EQ(Pixel(49, 44), Pen(0x000000));
  EXPECT_EQ(Pixel(0, 20), Pen(0x000000));
  EXPECT_EQ(Pixel(10, 10), Pen(0xD8E9EC));

  // An id without a control and a control without an entity are both refused with -1, and the
  // count stays at 2.
  EXPECT_EQ(list->AddItem(99999), -1);
  Item* bare = Add(std::make_unique<Item>());
  EXPECT_EQ(list->AddItem(bare->GetControlId()), -1);
  EXPECT_EQ(list->GetItemCount(), 2);
}

TEST_F(PopupListTest, AControlAddedTwiceIsListedTwiceAndRemovedEntirely) {
  Item* a = MakeItem(30, 10);
  Item* b = MakeItem(30, 10);
  list->AddItem(a->GetControlId());
  list->AddItem(b->GetControlId());
  // AddItem returns the new number of entries, counting repeats. Three entries of 10 make 5 + 3 *
  // 15 = 50; removing a drops both of its entries, leaving b at index 0 and a height of 20.
  EXPECT_EQ(list->AddItem(a->GetControlId()), 3);
  EXPECT_EQ(list->GetBoundEntity()->GetHeight(), 5 + 3 * (10 + 5));

  EXPECT_EQ(list->RemoveItem(a->GetControlId()), 1);
  EXPECT_EQ(list->GetItem(0), b->GetControlId());
  EXPECT_EQ(list->GetBoundEntity()->GetHeight(), 5 + (10 + 5));
  EXPECT_EQ(a->GetBoundEntity()->GetParent(), nullptr);
  EXPECT_EQ(list->RemoveItem(99999), -1);
  EXPECT_EQ(list->GetItemCount(), 1);
}

TEST_F(PopupListTest, PopupRedirectsTheRoutersClickAndCloseGivesItBack) {
  router->GetControl()->SetRoute(kEvClick, kSceneClick, listener->GetControlId(), nullptr);
  list->Popup();
  EXPECT_TRUE(list->IsShown());
  EXPECT_TRUE(list->IsVisible());
  ASSERT_NE(RouterClick(), nullptr);
  EXPECT_EQ(RouterClick()->command, MSG_LIST_CLOSE);
  EXPECT_EQ(RouterClick()->target, list->GetControlId());

  // Saving again here would store the list's own close route, and Close() would then leave the
  // router's click aimed at the list.
  list->Popup();  // keeps the first saved route
  list->Close();
  EXPECT_FALSE(list->IsShown());
  EXPECT_FALSE(list->IsVisible());
  ASSERT_NE(RouterClick(), nullptr);
  EXPECT_EQ(RouterClick()->command, kSceneClick);
  EXPECT_EQ(RouterClick()->target, listener->GetControlId());

  // Stands for a route set after the list has closed; a second Close() must not overwrite it with
  // the old saved one.
  router->GetControl()->SetRoute(kEvClick, kSceneClick + 1, 0, nullptr);
  list->Close();  // closed already: changes nothing
  EXPECT_EQ(RouterClick()->command, kSceneClick + 1);
}

TEST_F(PopupListTest, AListThatDiesWhileShownGivesTheRouterItsClickBack) {
  router->GetControl()->SetRoute(kEvClick, kSceneClick, listener->GetControlId(), nullptr);
  list->Popup();
  // Without the restoration the router would go on sending its clicks to a control that no longer
  // exists.
  list->Destroy();
  ASSERT_NE(RouterClick(), nullptr);
  EXPECT_EQ(RouterClick()->command, kSceneClick);
  EXPECT_EQ(RouterClick()->target, listener->GetControlId());
}

TEST_F(PopupListTest, AClickThatReachesTheRouterClosesTheList) {
  router->GetControl()->SetRoute(kEvClick, kSceneClick, listener->GetControlId(), nullptr);
  list->Popup();
  Click(20, 20);
  EXPECT_FALSE(list->IsShown());
  EXPECT_THAT(listener->got, IsEmpty());  // the closing click is the list's, not the scene's
  EXPECT_EQ(RouterClick()->command, kSceneClick);
  Click(20, 20);
  EXPECT_THAT(listener->got, ElementsAre(kSceneClick));
}

TEST_F(PopupListTest, APickFiresTheItemsRouteOnceAndTheStepMovesTheChoice) {
  Item* a = MakeItem(40, 20);
  Item* b = MakeItem(40, 20);
  list->AddItem(a->GetControlId());
  list->AddItem(b->GetControlId());
  list->MoveTo(200, 150);
  list->Popup();

  // The centre of the second item, since items share the list's x of 200. Its click route turns
  // this into a pick, which leaves the item current and disabled.
  Click(200, b->GetBoundEntity()->GetY());
  EXPECT_EQ(list->GetCurrentItem(), 1);
  EXPECT_THAT(listener->got, ElementsAre(kPicked));
  EXPECT_FALSE(b->GetControl()->IsEnabled());

  listener->got.clear();
  // With two items the step from index 1 leads to 0; the item left behind is enabled again, and
  // the step route fires instead of the pick route.
  EXPECT_EQ(FromControl(MSG_LIST_NEXT, b->GetControlId()), 1);
  EXPECT_EQ(list->GetCurrentItem(), 0);
  EXPECT_TRUE(b->GetControl()->IsEnabled());
  EXPECT_THAT(listener->got, ElementsAre(kStepped));

  // Only the items are heard.
  listener->got.clear();
  // Neither a sender that is not in the list nor a message without event data is handled: both
  // return 0 and leave the choice alone.
  EXPECT_EQ(FromControl(MSG_LIST_PICK, listener->GetControlId()), 0);
  EngineMessage bare{MSG_LIST_PICK, MessageData(), list->GetControlId()};
  EXPECT_EQ(list->OnMessage(&bare), 0);
  EXPECT_EQ(list->GetCurrentItem(), 0);
  EXPECT_THAT(listener->got, IsEmpty());
}

}  // namespace
