/*
 * Follows engine objects from registration to their end and checks what ends with them: control
 * record, bound entity, child entities and data block. A table applies different endings to the
 * same small scene and then looks everything up again by id. The other tests record the order of
 * calls during registration, destroy objects that lack a record, a list entry or a core, and route
 * cursor calls to a chosen object. Release and deletion counts come from logs that outlive the
 * objects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "world_fixture.h"

namespace {

class ObjectLifecycleTest : public WorldTest {};

// The function end performs the one act under test. entityDestroyed tells whether the bound
// entity, and with it the child bound by kBindDestroy, must be gone afterwards.
struct DeathCase {
  const char* name;
  uint32_t bindFlags;
  std::function<void(EngineCore& world, Probe* object)> end;
  bool entityDestroyed;
};

TEST_F(ObjectLifecycleTest, EveryWayAnObjectEnds) {
  const DeathCase cases[] = {
      {"destroy, record owns its entity", kControlOwnsEntity,
       [](EngineCore&, Probe* o) { o->Destroy(); }, true},
      {"destroy, record does not own its entity", 0, [](EngineCore&, Probe* o) { o->Destroy(); },
       false},
      {"delete the control", kControlOwnsEntity | kControlDiesWithEntity,
       [](EngineCore& w, Probe* o) { w.DeleteControl(o->GetControlId()); }, true},
      {"entity destroyed, record dies with it", kControlDiesWithEntity,
       [](EngineCore& w, Probe* o) { w.DestroyEntity(o->GetEntityId()); }, true},
      {"clear the world", 0, [](EngineCore& w, Probe*) { w.Clear(); }, true},
  };
  for (const DeathCase& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectLog& log = NewLog();
    Probe* object = Register(&log);
    Entity* entity = Make(0, 0);
    Entity* child = Make(0, 0);
    Entity* looseChild = Make(0, 0);
    entity->AddChild(child, kBindDestroy);
    // Bound by position only, so it has to survive its parent and merely lose the link. Clearing
    // the world is the exception, since that removes all entities.
    entity->AddChild(looseChild, kBindPosition);
    // Ids are taken now because end may delete any of these; afterwards the pointers can no longer
    // be followed.
    uint32_t entityId = entity->GetId();
    uint32_t childId = child->GetId();
    uint32_t looseId = looseChild->GetId();
    uint32_t controlId = object->GetControlId();
    ASSERT_EQ(world->BindControl(object->GetControl(), entity, c.bindFlags), 1);
    // With the binding and a route in place the entity is mouse sensitive. The next line asserts
    // it, so that the check for a surviving entity further down shows a real change.
    world->GetControl(controlId)->SetRoute(8, 210001, 0, nullptr);
    ASSERT_TRUE(entity->IsMouseSensitive());

    c.end(*world, object);

    EXPECT_EQ(log.deletions, 1);
    EXPECT_EQ(log.releases, 1);
    EXPECT_EQ(world->GetControl(controlId), nullptr);
    EXPECT_EQ(world->GetEntity(entityId) == nullptr, c.entityDestroyed);
    EXPECT_EQ(world->GetEntity(childId) == nullptr, c.entityDestroyed);
    // After Clear the loose child is gone too, so that row is left out. Converting to std::string
    // compares the text rather than two pointers.
    if (c.entityDestroyed && std::string(c.name) != "clear the world") {
      ASSERT_NE(world->GetEntity(looseId), nullptr);  // only unbound
      EXPECT_EQ(world->GetEntity(looseId)->GetParent(), nullptr);
    }
    // Reached only by the row whose record does not own its entity. The entity lives on with
    // control id 0, and mouse sensitivity is withdrawn both from it and from its sprite on layer
    // 1.
    if (Entity* left = world->GetEntity(entityId)) {
      EXPECT_EQ(left->GetControlId(), 0u);
      EXPECT_FALSE(left->IsMouseSensitive());
      EXPECT_FALSE(screen->Find(1, left->GetSpriteKey())->mouse);
    }
    world->Clear();
  }
}

TEST_F(ObjectLifecycleTest, RegistrationRunsTheSixSteps) {
  // Notes what is already in place at each callback. SetCore sees an object count of 1, so the
  // object is in the list before it gets its core; OnAttached sees a record whose owner is this
  // object.
  struct Recorder : EngineNode {
    std::vector<std::string>* steps;
    explicit Recorder(std::vector<std::string>* s) : steps(s) {}
    void SetCore(EngineCore* w) override {
      steps->push_back(w->GetObjectCount() == 1 ? "core after add" : "core before add");
      EngineNode::SetCore(w);
    }
    void OnAttached() override {
      steps->push_back(GetControl() != nullptr && GetControl()->owner == this ? "attached" : "bad");
    }
  };
  std::vector<std::string> steps;
  Recorder* r = world->RegisterObject(std::make_unique<Recorder>(&steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"core after add", "attached"}));
  EXPECT_EQ(r->GetCore(), world.get());
  // The first record of a new world gets id 1, and entity id 0 stands for no entity bound.
  EXPECT_EQ(r->GetControlId(), 1u);
  EXPECT_EQ(r->GetEntityId(), 0u);
  EXPECT_TRUE(r->GetControl()->IsEnabled());
  EXPECT_EQ(r->GetObjectById(1), r);
  EXPECT_EQ(r->GetObjectById(2), nullptr);
}

TEST_F(ObjectLifecycleTest, ObjectsWithoutRecordOrOutsideTheList) {
  // In the list, no record: Destroy removes and deletes it.
  ObjectLog& listed = NewLog();
  // AddObject puts the probe in the list without making a control record, and the core is set by
  // hand. After Destroy the pointer is dead, so only the log is read.
  Probe* bare = world->AddObject(std::make_unique<Probe>(&listed));
  bare->SetCore(world.get());
  bare->Destroy();
  EXPECT_EQ(listed.deletions, 1);
  EXPECT_EQ(listed.releases, 1);
  EXPECT_EQ(world->GetObjectCount(), 0u);

  // A member of another object has a core but is in no list: its holder deletes it.
  ObjectLog& member = NewLog();
  {
    // This object lives on the stack, so neither Destroy nor RemoveObject may delete it. Both
    // counts stay 0 until the scope ends and the destructor raises deletions to 1.
    Probe held(&member);
    held.SetCore(world.get());
    held.Destroy();
    world->RemoveObject(&held);
    EXPECT_EQ(member.deletions, 0);
    EXPECT_EQ(member.releases, 0);
  }
  EXPECT_EQ(member.deletions, 1);

  // Never given a core: Destroy does nothing.
  ObjectLog& loose = NewLog();
  Probe alone(&loose);
  alone.Destroy();
  EXPECT_EQ(loose.deletions, 0);
}

TEST_F(ObjectLifecycleTest, ControlDataAndCursorCalls) {
  // Keeps the last cursor arguments it received. The probe does not override these calls, so
  // whatever arrives here was passed on through the router id.
  struct Router : EngineNode {
    std::string lastName;
    uint32_t lastId = 0;
    void SetCursorByName(const char* name) override { lastName = name; }
    void SetCursorById(uint32_t id) override { lastId = id; }
  };
  Router* router = world->RegisterObject(std::make_unique<Router>());
  // The router is named by its control id, which it has only once it is registered.
  world->SetRouterId(router->GetControlId());
  ObjectLog& log = NewLog();
  Probe* object = Register(&log);
  EXPECT_EQ(object->GetInputRouter(), router);
  object->SetCursorByName("hand");
  object->SetCursorById(77);
  EXPECT_EQ(router->lastName, "hand");
  EXPECT_EQ(router->lastId, 77u);

  // A record that owns its data block frees it with the record.
  int deaths = 0;
  ControlRecord* record = object->GetControl();
  // Assigned rather than or-ed in, so ownership of the data block is the only flag the record has
  // left.
  record->flags = kControlOwnsData;
  // The record takes over the raw pointer. Nothing here deletes it; Destroy removes the record,
  // and the block goes with it.
  record->SetData(new Tracked(&deaths));
  object->Destroy();
  EXPECT_EQ(deaths, 1);
}

}  // namespace
