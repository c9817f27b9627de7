/*
 * Checks how entities change, pass changes on to their children and hand the result to the screen.
 * A binding between parent and child carries flags, and a change to the parent reaches the child
 * when the matching flag is set. Changes alter the entity's own record and may mark it dirty;
 * Refresh then pushes to the FakeScreen, the full transform when dirty and just visibility and
 * alpha when not. The WorldTest fixture supplies the world, the screen and Make, so a test can
 * compare an entity's values with what its sprite last received.
 */
#include <gtest/gtest.h>

#include <functional>

#include "world_fixture.h"

namespace {

class EntityTest : public WorldTest {};

// act changes the parent, check looks at two children in the same place. The second is a true
// child bound with kBindDestroy alone, which shows that the flag and not the parenthood lets a
// change through.
struct PropagationCase {
  const char* name;
  uint32_t flags;
  std::function<void(Entity& parent)> act;
  std::function<void(const Entity& bound, const Entity& unbound)> check;
};

TEST_F(EntityTest, PropagationFollowsBindingFlags) {
  const PropagationCase cases[] = {
      {"position", kBindPosition, [](Entity& p) { p.MoveBy(5, -3); },
       [](const Entity& b, const Entity& u) {
         EXPECT_EQ(b.GetX(), 155);
         EXPECT_EQ(b.GetY(), 97);
         EXPECT_EQ(u.GetX(), 150);
       }},
      {"angle about the parent's centre", kBindAngle, [](Entity& p) { p.RotateBy(90.0); },
       [](const Entity& b, const Entity& u) {
         // The child sits 50 to the right of the parent. Positive angles turn counter-clockwise on
         // a screen whose y grows downwards, so the offset (50, 0) becomes (0, -50) and the child
         // ends at (100, 50).
         EXPECT_EQ(b.GetX(), 100);
         EXPECT_EQ(b.GetY(), 50);
         EXPECT_DOUBLE_EQ(b.GetAngle(), 90.0);
         EXPECT_EQ(u.GetX(), 150);
         EXPECT_DOUBLE_EQ(u.GetAngle(), 0.0);
       }},
      {"set angle passes the difference", kBindAngle,
       [](Entity& p) {
         // The child follows by the change, 30 and then 120 - 30 = 90, which adds up to 120;
         // passing the new angle itself twice would end at 150.
         p.SetAngle(30.0);
         p.SetAngle(120.0);
       },
       [](const Entity& b, const Entity&) {
         // 30 degrees to (143, 75), then the difference of 90 to (75, 57)
         EXPECT_EQ(b.GetX(), 75);
         EXPECT_EQ(b.GetY(), 57);
         EXPECT_DOUBLE_EQ(b.GetAngle(), 120.0);
       }},
      {"alpha", kBindAlpha, [](Entity& p) { p.SetAlpha(0.25); },
       [](const Entity& b, const Entity& u) {
         EXPECT_DOUBLE_EQ(b.GetAlpha(), 0.25);
         EXPECT_DOUBLE_EQ(u.GetAlpha(), 1.0);
       }},
      {"z-order difference", kBindZ, [](Entity& p) { p.SetLayer(8); },
       [](const Entity& b, const Entity& u) {
         EXPECT_EQ(b.GetLayer(), 8);  // 1 + (8 - 1)
         EXPECT_EQ(u.GetLayer(), 1);
       }},
      {"size difference", kBindSize, [](Entity& p) { p.SetSize(14, 4); },
       [](const Entity& b, const Entity& u) {
         // The parent goes from 10 x 10 to 14 x 4, so the child's sides change by +4 and -6.
         EXPECT_EQ(b.GetWidth(), 14);
         EXPECT_EQ(b.GetHeight(), 4);
         EXPECT_EQ(u.GetWidth(), 10);
       }},
      {"scale factors", kBindSize, [](Entity& p) { p.Scale(0.5, 2.0); },
       [](const Entity& b, const Entity&) {
         EXPECT_EQ(b.GetWidth(), 5);
         EXPECT_EQ(b.GetHeight(), 20);
       }},
      {"clip rectangle", kBindClip, [](Entity& p) { p.SetClipRect({1, 2, 30, 40}); },
       [](const Entity& b, const Entity& u) {
         EXPECT_EQ(b.GetClipRect(), (platform::Rect{1, 2, 30, 40}));
         EXPECT_TRUE(b.GetTransform().drawFlags & kDrawClipRect);
         EXPECT_FALSE(u.GetTransform().drawFlags & kDrawClipRect);
       }},
      {"visibility", kBindVisible, [](Entity& p) { p.Hide(); },
       [](const Entity& b, const Entity& u) {
         EXPECT_FALSE(b.IsVisible());
         EXPECT_TRUE(u.IsVisible());
       }},
      {"mouse sensitivity", kBindMouse, [](Entity& p) { p.SetMouseSensitive(1); },
       [](const Entity& b, const Entity& u) {
         EXPECT_TRUE(b.IsMouseSensitive());
         EXPECT_FALSE(u.IsMouseSensitive());
       }},
  };
  for (const PropagationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* parent = Make(100, 100);
    Entity* bound = Make(150, 100);
    Entity* unbound = Make(150, 100);
    // AddChild returns the number of children after the call, and 0 when it refuses.
    ASSERT_EQ(parent->AddChild(bound, c.flags), 1);
    ASSERT_EQ(parent->AddChild(unbound, kBindDestroy), 2);
    c.act(*parent);
    c.check(*bound, *unbound);
  }
}

TEST_F(EntityTest, MoveAndRotationReachGrandchildren) {
  Entity* parent = Make(100, 100);
  Entity* child = Make(150, 100);
  Entity* grandchild = Make(160, 100);
  parent->AddChild(child, kBindPosition | kBindAngle);
  child->AddChild(grandchild, kBindPosition | kBindAngle);

  parent->MoveBy(5, -3);
  EXPECT_EQ(grandchild->GetX(), 165);
  EXPECT_EQ(grandchild->GetY(), 97);

  // The child turns about the parent, then turns its own child about itself.
  parent->MoveBy(-5, 3);
  parent->RotateBy(90.0);
  EXPECT_EQ(child->GetX(), 100);
  EXPECT_EQ(child->GetY(), 50);
  // The child moves by (-50, -50), which carries the grandchild from (160, 100) to (110, 50); the
  // quarter turn about (100, 50) then lifts it to (100, 40). Its angle grows by 90 once, not once
  // per ancestor.
  EXPECT_EQ(grandchild->GetX(), 100);
  EXPECT_EQ(grandchild->GetY(), 40);
  EXPECT_DOUBLE_EQ(grandchild->GetAngle(), 90.0);
}

TEST_F(EntityTest, RotateAroundRoundsToTheNearestPixel) {
  // u = 1, v = 0 turned by 60 degrees: u' = 0.50000..., v' = 0.866...
  Entity* e = Make(101, 100);
  e->RotateAround(100, 100, 60.0);
  // v points up while y grows downwards: v' rounds to 1, so y is 100 - 1.
  EXPECT_EQ(e->GetX(), 101);
  EXPECT_EQ(e->GetY(), 99);
  // u = -1: u' = -0.5000..., rounded away from zero to -1.
  Entity* f = Make(99, 100);
  f->RotateAround(100, 100, 60.0);
  EXPECT_EQ(f->GetX(), 99);
  EXPECT_EQ(f->GetY(), 101);
}

TEST_F(EntityTest, HideRemembersWhichChildrenWereVisible) {
  Entity* parent = Make(0, 0);
  Entity* shown = Make(0, 0);
  Entity* hidden = Make(0, 0);
  hidden->Hide();
  parent->AddChild(shown, kBindHideRemember);
  parent->AddChild(hidden, kBindHideRemember);

  parent->Hide();
  EXPECT_FALSE(shown->IsVisible());
  // Hide marks the binding of a child that was visible. Show brings back just the marked child and
  // clears the mark, so the one that was invisible before stays so.
  EXPECT_EQ(parent->GetBinding(0)->flags, kBindHideRemember | kBindWasVisible);
  EXPECT_EQ(parent->GetBinding(1)->flags, kBindHideRemember);

  parent->Show();
  EXPECT_TRUE(shown->IsVisible());
  EXPECT_FALSE(hidden->IsVisible());
  EXPECT_EQ(parent->GetBinding(0)->flags, kBindHideRemember);
}

TEST_F(EntityTest, CheckAliveBindingIsSkippedOnceTheChildLeavesTheLayer) {
  Entity* parent = Make(0, 0);
  Entity* child = Make(10, 10);
  ASSERT_EQ(parent->AddChild(child, kBindCheckAlive | kBindPosition | kBindVisible), 1);
  parent->MoveBy(1, 1);
  EXPECT_EQ(child->GetX(), 11);

  // From here on the binding passes nothing: the second move leaves x at 11 and Hide leaves the
  // child visible.
  child->DetachFromScreen();
  parent->MoveBy(1, 1);
  parent->Hide();
  EXPECT_EQ(child->GetX(), 11);
  EXPECT_TRUE(child->IsVisible());

  // Adding with check-alive needs a child that is alive in the parent's layer.
  Entity* elsewhere = Make(0, 0, 2);
  EXPECT_EQ(parent->AddChild(elsewhere, kBindCheckAlive), 0);
  EXPECT_EQ(parent->AddChild(child, kBindCheckAlive), 0);
}

TEST_F(EntityTest, AddChildMovesTheChildFromItsOldParent) {
  Entity* first = Make(0, 0);
  Entity* second = Make(0, 0);
  Entity* child = Make(0, 0);
  first->AddChild(child, kBindPosition);
  EXPECT_EQ(second->AddChild(child, kBindPosition), 1);
  EXPECT_EQ(first->GetChildCount(), 0u);
  EXPECT_EQ(child->GetParent(), second);
  first->MoveBy(3, 3);
  EXPECT_EQ(child->GetX(), 0);

  // Removing the last child and asking for an unknown id both return 0, so the parent pointer is
  // what proves the removal.
  EXPECT_EQ(second->RemoveChild(child->GetId()), 0);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(second->RemoveChild(999), 0);
  EXPECT_EQ(second->AddChild(nullptr, 0), 0);
}

TEST_F(EntityTest, BindingsThatWouldFormACycleAreRefused) {
  Entity* a = Make(0, 0);
  Entity* b = Make(0, 0);
  a->AddChild(b, kBindPosition);
  // A cycle would send a move round for ever; the single step of b below shows that it is passed
  // on once.
  EXPECT_EQ(b->AddChild(a, kBindPosition), 0);
  EXPECT_EQ(a->AddChild(a, kBindPosition), 0);
  a->MoveBy(1, 0);
  EXPECT_EQ(b->GetX(), 1);
}

TEST_F(EntityTest, BindingTableGrowsAndFlagsCanBeChanged) {
  Entity* parent = Make(0, 0);
  std::vector<Entity*> children;
  for (int i = 0; i < 25; ++i) {
    children.push_back(Make(i, 0));
    EXPECT_EQ(parent->AddChild(children.back(), kBindPosition), i + 1);
  }
  parent->MoveBy(0, 2);
  for (Entity* c : children) EXPECT_EQ(c->GetY(), 2);
  uint32_t id = children[3]->GetId();
  // Both calls return the flags after the change; an unknown child gives 0.
  EXPECT_EQ(parent->SetBindingFlags(id, kBindAlpha), kBindPosition | kBindAlpha);
  EXPECT_EQ(parent->ClearBindingFlags(id, kBindPosition), kBindAlpha);
  EXPECT_EQ(parent->SetBindingFlags(999, kBindAlpha), 0u);
  EXPECT_EQ(parent->GetChild(25), nullptr);
  EXPECT_EQ(parent->GetChild(3), children[3]);
}

TEST(EntityRadius, FollowsTheHalfSides) {
  // The radius is half the diagonal, rounded to the nearest whole number with the half sides kept
  // fractional: 11 x 7 gives sqrt(5.5 * 5.5 + 3.5 * 3.5) = 6.52, so 7, where halves cut to 5 and 3
  // would give 6. A side of zero or less gives 0.
  struct Case {
    int w, h, radius;
  } cases[] = {{10, 10, 7}, {0, 10, 0}, {10, 0, 0}, {-4, 4, 0}, {1, 1, 1}, {3, 4, 3}, {11, 7, 7}};
  for (const Case& c : cases) EXPECT_EQ(EntityRadius(c.w, c.h), c.radius) << c.w << "x" << c.h;
}

TEST_F(EntityTest, DirtyRulesDecideWhatRefreshPushes) {
  Entity* e = Make(0, 0, 1, 10, 10);
  FakeScreen::Sprite* sprite = screen->Find(1, e->GetSpriteKey());
  ASSERT_NE(sprite, nullptr);

  // The steps share one entity and build on each other, so their order matters: the width goes
  // from 10 to 11 by the resize and to 22 by the scale, and the no-change steps repeat values
  // still in force.
  struct Step {
    const char* name;
    std::function<void()> act;
    bool dirty;
  } steps[] = {
      {"move by 0", [&] { e->MoveBy(0, 0); }, false},
      {"move", [&] { e->MoveTo(4, 5); }, true},
      {"same angle", [&] { e->SetAngle(0.0); }, false},
      {"rotate", [&] { e->RotateBy(15.0); }, true},
      {"same z", [&] { e->SetLayer(1); }, false},
      {"z by 0", [&] { e->ChangeLayerBy(0); }, false},
      {"z", [&] { e->ChangeLayerBy(2); }, true},
      {"same size", [&] { e->SetSize(10, 10); }, false},
      {"resize", [&] { e->ResizeBy(1, 0); }, true},
      {"scale by one", [&] { e->Scale(1.0, 1.0); }, false},
      {"scale", [&] { e->Scale(2.0, 1.0); }, true},
      {"show, hide, alpha", [&] {
         // Visibility and alpha travel with both kinds of push, so changing them needs no full
         // transform.
         e->Hide();
         e->Show();
         e->SetAlpha(0.5);
       }, false},
      {"clip", [&] { e->SetClipRect({0, 0, 1, 1}); }, true},
      {"draw flags", [&] { e->SetDrawFlags(0x20); }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    e->Refresh();  // start clean
    int transforms = sprite->transformPushes;
    int states = sprite->statePushes;
    s.act();
    EXPECT_EQ(e->IsDirty(), s.dirty);
    e->Refresh();
    EXPECT_EQ(sprite->transformPushes - transforms, s.dirty ? 1 : 0);
    EXPECT_EQ(sprite->statePushes - states, s.dirty ? 0 : 1);
    EXPECT_FALSE(e->IsDirty());
  }
  // A dirty refresh recomputes the radius: 22 x 10 after the scale.
  EXPECT_EQ(sprite->pushed.radius, EntityRadius(22, 10));
  EXPECT_DOUBLE_EQ(sprite->alpha, 0.5);
}

TEST_F(EntityTest, RefreshReachesChildrenBoundForIt) {
  Entity* parent = Make(0, 0);
  Entity* child = Make(0, 0);
  Entity* other = Make(0, 0);
  parent->AddChild(child, kBindRefresh);
  parent->AddChild(other, kBindPosition);
  // Counts the parent and the one child bound with kBindRefresh.
  EXPECT_EQ(parent->Refresh(), 2);
  EXPECT_EQ(screen->Find(1, child->GetSpriteKey())->statePushes, 1);
  EXPECT_EQ(screen->Find(1, other->GetSpriteKey())->statePushes, 0);
}

TEST_F(EntityTest, ScreenAttachment) {
  Entity* picture = world->CreateEntity(kEntityAnim, "p", 0, 0, 5, 5, 0.0, 1, 0, 1.0);
  EXPECT_EQ(picture->AttachToScreen(screen, 1), 0u);  // no draw record yet
  EXPECT_FALSE(picture->IsOnScreen());
  picture->SetDrawRecord(std::make_unique<EntityDrawRecord>());
  EXPECT_NE(picture->AttachToScreen(screen, 1), 0u);
  EXPECT_EQ(picture->GetLayerIndex(), 1);

  Entity* plain = world->CreateEntity(kEntityPlain, "q", 0, 0, 5, 5, 0.0, 1, 0, 1.0);
  EXPECT_EQ(plain->AttachToScreen(nullptr, 1), 0u);
  EXPECT_EQ(plain->GetLayerIndex(), -1);
  EXPECT_EQ(plain->Refresh(), 0);
  plain->MoveBy(2, 2);  // changes the record without a screen
  EXPECT_EQ(plain->GetX(), 2);

  // Attaching again replaces the sprite instead of leaving a second one behind.
  uint32_t key = plain->AttachToScreen(screen, 2);
  EXPECT_NE(plain->AttachToScreen(screen, 3), key);
  EXPECT_EQ(screen->SpriteCount(2), 0u);
  EXPECT_EQ(screen->SpriteCount(3), 1u);

  EXPECT_EQ(world->CreateEntity(7, "bad", 0, 0, 1, 1, 0.0, 0, 0, 1.0), nullptr);
}

TEST_F(EntityTest, BringToFrontAndToLayerUseTheScreen) {
  Entity* a = Make(0, 0);
  Entity* b = Make(0, 0);
  Entity* c = Make(0, 0);
  a->SetLayer(40);
  b->SetLayer(60);
  b->Hide();
  // The fake screen takes visibility from the last push but reads z from the live transform, so
  // Hide needs this Refresh and SetLayer does not.
  b->Refresh();
  // With 1, hidden sprites are left out: 40 is the top, and 10 above it is 50. With 0 the hidden
  // 60 counts, giving 70.
  c->BringToFront(1);
  EXPECT_EQ(c->GetLayer(), 50);
  c->BringToFront(0);
  EXPECT_EQ(c->GetLayer(), 70);

  screen->scrollX = 7;
  EXPECT_EQ(a->ToLayer(1, 2).x, 8);
  EXPECT_EQ(a->GetLeft(), -5);
  EXPECT_EQ(a->GetBottom(), 5);
}

}  // namespace
