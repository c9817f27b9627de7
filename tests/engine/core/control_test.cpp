/*
 * Checks how control records tie entities, event routes and owning objects together, and what
 * remains when a tie is cut. The tests build their objects through the WorldTest fixture's world
 * and then read both ends of a binding: the entity's control id, and the record's entity pointer
 * and entity id. Expected failures show up as a 0 result and an appended log line. A LogReader
 * sees just what was written after its construction, so it has to be created before the call it
 * watches.
 */
#include <gtest/gtest.h>

#include <functional>

#include "log_reader.h"
#include "world_fixture.h"

namespace {

class ControlTest : public WorldTest {};

TEST_F(ControlTest, BindConflictMovesTheEntityAndLogsTwoLines) {
  Entity* entity = Make(0, 0);
  ControlRecord* first = world->CreateControl();
  ControlRecord* second = world->CreateControl();
  first->SetRoute(8, 210001, 0, nullptr);
  // The route exists before there is an entity to mark, so the bind itself has to make the entity
  // mouse sensitive. RoutesDecideMouseSensitivity binds with the same 0x90 but no route and finds
  // it insensitive.
  ASSERT_EQ(world->BindControl(first, entity, 0x90), 1);
  EXPECT_TRUE(entity->IsMouseSensitive());

  LogReader log;
  EXPECT_EQ(world->BindControl(second, entity, 0x10), 1);
  std::string appended = log.Appended();
  EXPECT_NE(appended.find("控件申请冲突，申请绑定实体已被其他控件绑定!\r\n"), std::string::npos);
  EXPECT_NE(appended.find("强制解除原有绑定，可能造成逻辑错误，care!\r\n"), std::string::npos);
  EXPECT_EQ(entity->GetControlId(), second->id);
  // Losing the entity clears the old record's pointer and entity id, but its routes stay, so a
  // later bind finds the handlers still in place.
  EXPECT_EQ(first->entity, nullptr);
  EXPECT_EQ(first->entityId, 0u);
  EXPECT_TRUE(first->HasClickRoute());

  // Binding to the control that already holds it is no conflict.
  LogReader again;
  EXPECT_EQ(world->BindControl(second, entity, 0x10), 1);
  EXPECT_EQ(again.Appended(), "");
}

TEST_F(ControlTest, DeletingAControlThatOwnsItsEntityDeletesTheOwnerOnce) {
  ObjectLog& log = NewLog();
  Probe* object = Register(&log);
  Entity* entity = Make(0, 0);
  world->BindControl(object->GetControl(), entity, kControlOwnsEntity | kControlDiesWithEntity);
  // Read now because the deletion takes the object with it; the second DeleteControl needs the id
  // when no record answers to it any more.
  uint32_t id = object->GetControlId();
  LogReader logFile;
  EXPECT_EQ(world->DeleteControl(id), 1);
  EXPECT_EQ(log.deletions, 1);
  EXPECT_EQ(log.releases, 1);
  EXPECT_EQ(world->GetControlCount(), 0u);
  EXPECT_EQ(world->GetEntityCount(), 0u);
  EXPECT_EQ(world->GetObjectCount(), 0u);
  EXPECT_EQ(logFile.Appended(), "");  // the record was erased once, never looked for again

  EXPECT_EQ(world->DeleteControl(id), 0);
  EXPECT_NE(logFile.Appended().find("控件删除错误：目标控件不存在"), std::string::npos);
}

TEST_F(ControlTest, RoutesDecideMouseSensitivity) {
  Entity* entity = Make(0, 0);
  ControlRecord* record = world->CreateControlForEntity(entity->GetId(), 0x90);
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(entity->IsMouseSensitive());

  // Event 30 is past the last valid one, 29, so nothing is stored and not even the route table is
  // created.
  EXPECT_EQ(record->SetRoute(30, 1, 0, nullptr), 0u);
  EXPECT_FALSE(record->routes);
  EXPECT_EQ(record->SetRoute(4, 210005, 0, nullptr), 0u);
  EXPECT_TRUE(entity->IsMouseSensitive());
  // The result is the command being replaced, 210005, while the new one is base plus event: 210000
  // + 4 = 210004.
  EXPECT_EQ(record->SetRouteWithBase(4, 210000, 7, nullptr), 210005u);
  EXPECT_EQ(record->GetRoute(4)->command, 210004u);
  EXPECT_EQ(record->GetRoute(4)->target, 7u);
  EXPECT_FALSE(record->HasClickRoute());

  // Event 0 makes the entity insensitive only when no route is left.
  record->SetRoute(0, 0, 0, nullptr);
  EXPECT_TRUE(entity->IsMouseSensitive());
  record->SetRoute(4, 0, 0, nullptr);
  EXPECT_TRUE(entity->IsMouseSensitive());  // events 1..29 set it, even with command 0
  record->SetRoute(0, 0, 0, nullptr);
  EXPECT_FALSE(entity->IsMouseSensitive());
  EXPECT_FALSE(record->HasAnyRoute());

  // A route's block is replaced and freed with the route.
  int deaths = 0;
  record->SetRoute(12, 91, 0, std::make_unique<Tracked>(&deaths));
  record->SetRoute(12, 91, 0, std::make_unique<Tracked>(&deaths));
  EXPECT_EQ(deaths, 1);
  world->DeleteControl(record->id);
  EXPECT_EQ(deaths, 2);
}

TEST_F(ControlTest, EnablingTellsTheOwnerAndGatesRoutes) {
  ObjectLog& log = NewLog();
  Probe* object = Register(&log);
  ControlRecord* record = object->GetControl();
  record->SetRoute(8, 210001, 0, nullptr);
  record->SetEnabled(0);
  // Disabling hides the stored route instead of dropping it: enabling brings it back without
  // another SetRoute.
  EXPECT_EQ(record->GetRoute(8), nullptr);
  record->SetEnabled(1);
  EXPECT_NE(record->GetRoute(8), nullptr);
  EXPECT_EQ(log.codes, (std::vector<uint32_t>{kMsgControlDisabled, kMsgControlEnabled}));
  ControlRecord ownerless;
  EXPECT_EQ(ownerless.NotifyOwner(71, MessageData()), 0);
}

TEST_F(ControlTest, FailuresLogAndReturnZero) {
  struct Case {
    const char* line;
    // Calls are wrapped so that each runs inside the loop, after its own LogReader exists; the
    // long result lets pointer and integer results share one check.
    std::function<long()> call;
  };
  // Not bound to an entity, which is what makes UnbindControl(record) fail at the entity and not
  // at the record.
  ControlRecord* record = world->CreateControl();
  const Case cases[] = {
      {"控件申请失败，未能获取指定实体", [&] { return long(world->CreateControlForEntity(99, 0) != nullptr); }},
      {"控件绑定失败，控件不存在", [&] { return long(world->BindControl(nullptr, Make(0, 0), 0)); }},
      {"控件绑定失败，指定实体不能为空", [&] { return long(world->BindControl(record, nullptr, 0)); }},
      {"控件解除失败，控件不存在", [&] { return long(world->UnbindControl(nullptr)); }},
      {"控件解除失败，未能获取指定实体", [&] { return long(world->UnbindControl(record)); }},
      {"控件添加错误：父控件不存在", [&] { return long(world->AddChildControlById(99, record->id)); }},
      {"控件添加错误：子控件不存在", [&] { return long(world->AddChildControlById(record->id, 99)); }},
      {"去除子实体错误，父体不存在", [&] { return long(world->DetachChildEntity(99, 1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LogReader log;
    EXPECT_EQ(c.call(), 0);
    EXPECT_NE(log.Appended().find(std::string(c.line) + "\r\n"), std::string::npos);
  }
}

TEST_F(ControlTest, UnbindResetAndChildControls) {
  Entity* entity = Make(0, 0);
  ControlRecord* parent = world->CreateControl();
  ControlRecord* record = world->CreateControlForEntity(entity->GetId(), 0x90);
  record->SetRoute(8, 1, 0, nullptr);
  // Success is reported as 999999 here, not 1; a missing parent or child gives 0.
  EXPECT_EQ(world->AddChildControlById(parent->id, record->id), 999999);
  EXPECT_EQ(record->parentId, parent->id);

  EXPECT_EQ(world->UnbindControl(record), 1);
  EXPECT_EQ(entity->GetControlId(), 0u);
  EXPECT_FALSE(entity->IsMouseSensitive());
  EXPECT_EQ(record->flags, 0u);

  world->BindControl(record, entity, kControlOwnsData);
  int deaths = 0;
  record->SetData(new Tracked(&deaths));
  // Reset frees the data the record owns and clears its id, its parent and the binding.
  record->Reset();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(record->id, 0u);
  EXPECT_EQ(record->parentId, 0u);
  EXPECT_EQ(entity->GetControlId(), 0u);
  EXPECT_TRUE(record->HasClickRoute());  // routes and the enabled flag stay
}

TEST_F(ControlTest, OwnedDataOutlivesTheBindingAndDiesWithTheRecord) {
  struct Case {
    const char* name;
    std::function<void(ControlRecord* record, uint32_t entityId)> unbind;
  };
  const Case cases[] = {
      {"deleted while bound", [](ControlRecord*, uint32_t) {}},
      {"unbound first", [&](ControlRecord* r, uint32_t) { world->UnbindControl(r); }},
      {"entity destroyed first", [&](ControlRecord*, uint32_t e) { world->DestroyEntity(e); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* entity = Make(0, 0);
    uint32_t entityId = entity->GetId();
    // kControlDiesWithEntity is left out, so the record outlives DestroyEntity and record->id can
    // still be read in the third case.
    ControlRecord* record =
        world->CreateControlForEntity(entityId, kControlOwnsEntity | kControlOwnsData);
    int deaths = 0;
    record->SetData(new Tracked(&deaths));
    c.unbind(record, entityId);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(world->DeleteControl(record->id), 1);
    EXPECT_EQ(deaths, 1);
  }
}

}  // namespace
