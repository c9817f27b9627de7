/*
 * Creates, changes, reads, binds and deletes entities through script calls and checks the outcome
 * on the entity objects themselves. The words of a change are applied from left to right, so what
 * stands before a failing word stays applied. Entities belong to the world, so the tests keep
 * using their pointers while Run replaces the interpreter, up to the point where a script deletes
 * the entity.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "builtin_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Records = std::vector<std::string>;

class EntityBuiltinTest : public BuiltinTest {
 protected:
  // A canvas made by the script, as the world's entity.
  Entity* NewCanvas(const std::string& call = "创建平面(10, 6)") {
    Run("id = " + call + ";\r\n记录(id);");
    return world->GetEntity(RecordedId());
  }
  // Runs one call on the entity `id` as "#".
  int On(const Entity* e, std::string call) {
    call.replace(call.find('#'), 1, std::to_string(e->GetId()));
    // The added 记录 stores what the call left on the stack, joined by commas, so a test can read
    // the result from `records`. A failing call ends the script before it.
    return Run(call + ";\r\n记录();");
  }
};

TEST_F(EntityBuiltinTest, CreationParksCanvasesAndPicturesOnTheControlLayer) {
  Entity* canvas = NewCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetType(), kEntityCanvas);
  EXPECT_EQ(canvas->GetLayerIndex(), 4);
  EXPECT_EQ(canvas->GetX(), -100000);
  EXPECT_EQ(canvas->GetWidth(), 10);
  // This fill is the default when the script gives no colour.
  EXPECT_EQ(CanvasEntity::Data(*canvas)->fillColour, 0xFF00FFu);
  Entity* red = NewCanvas("创建平面(2, 2, 255)");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(CanvasEntity::Data(*red)->fillColour, 255u);

  MakePicture("脚本三帧", 8, 4, 3);
  Run("id = 创建图片(\"脚本三帧\", 2);\r\n记录(id);");
  Entity* picture = world->GetEntity(RecordedId());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetType(), kEntityAnim);
  EXPECT_EQ(picture->GetLayerIndex(), 4);
  EXPECT_EQ(picture->GetY(), -100000);
  // The height is that of one frame, not of the 12 rows that the three frames take together.
  EXPECT_EQ(picture->GetHeight(), 4);
  // Frame 2 of a picture 4 rows high starts at row 2 * 4 = 8.
  EXPECT_EQ(AnimEntity::Data(*picture)->picture.sourceY, 8);
  EXPECT_FALSE(picture->IsVisible());
}

TEST_F(EntityBuiltinTest, CreationErrors) {
  const struct {
    const char* call;
    int code;
    const char* function;
  } cases[] = {
      {"创建平面(10)", 1, "创建平面"},
      {"创建平面(4097, 10)", 20, "创建平面"},
      {"创建平面(10, 100000)", 20, "创建平面"},
      {"创建图片()", 1, "创建图片"},
  };
  for (const auto& c : cases) {
    const size_t entities = world->GetEntityCount();
    EXPECT_EQ(Run(std::string(c.call) + ";"), SCRIPT_ERROR) << c.call;
    EXPECT_THAT(in->errors, ElementsAre(CallError(c.code, c.function))) << c.call;
    // A refused call must leave no half-made entity in the world.
    EXPECT_EQ(world->GetEntityCount(), entities);
  }
  TestInterpreter alone;
  // The group has to be on here as well, or the call would fail as an unsupported function and not
  // for want of a world.
  alone.EnableCreateFunctions();
  alone.LoadScripts(TypedValue::FromText("脚本开始 测试(); 创建平面(4, 4); 脚本结束;"));
  EXPECT_EQ(alone.RunScriptByName("测试", ""), SCRIPT_ERROR);
  EXPECT_THAT(alone.errors, ElementsAre(CallError(10, "创建平面")));
}

TEST_F(EntityBuiltinTest, ChangeAppliesSubWordsInOrderAndRefreshes) {
  Entity* e = NewCanvas();
  // The order shows in the result: the position is set first and then shifted, 10 + 5 = 15 and 20
  // - 5 = 15, and the later 显示 undoes 隐藏.
  ASSERT_EQ(On(e, "操作实体(#, \"坐标\", 10, 20, \"隐藏\", \"位移\", 5, -5, \"显示\", \"半透明\", 0.5)"), SCRIPT_DONE);
  EXPECT_EQ(e->GetX(), 15);
  EXPECT_EQ(e->GetY(), 15);
  EXPECT_TRUE(e->IsVisible());
  EXPECT_DOUBLE_EQ(e->GetAlpha(), 0.5);
  EXPECT_FALSE(e->IsDirty());

  // The second word of each pair adds to the first: layer 7 + 3 = 10, angle 30 + 15.5 = 45.5. 放缩
  // adds to the size and does not multiply it: 20 + 2 = 22 and 8 - 2 = 6.
  On(e, "操作实体(#, \"图层\", 7, \"图层升降\", 3, \"角度\", 30, \"旋转\", 15.5, \"宽高\", 20, 8, \"放缩\", 2, -2)");
  EXPECT_EQ(e->GetLayer(), 10);
  EXPECT_DOUBLE_EQ(e->GetAngle(), 45.5);
  EXPECT_EQ(e->GetWidth(), 22);
  EXPECT_EQ(e->GetHeight(), 6);

  // The angle goes back to 0 first so that the 45.5 from above does not count. Turning (10, 0) by
  // 90 around the origin gives (0, -10), which is counter-clockwise on a screen whose y grows
  // downwards, and the entity's own angle grows by the same 90.
  On(e, "操作实体(#, \"角度\", 0, \"坐标\", 10, 0, \"绕点旋转\", 0, 0, 90)");
  EXPECT_EQ(e->GetX(), 0);
  EXPECT_EQ(e->GetY(), -10);
  EXPECT_DOUBLE_EQ(e->GetAngle(), 90.0);
  EXPECT_THAT(in->errors, IsEmpty());
}

TEST_F(EntityBuiltinTest, ChangeKeepsNumbersFromOverflowingTheEntity) {
  Entity* e = NewCanvas();
  // The position is cut to the limit when it is set and again after the shift; adding the shift in
  // plain int would overflow.
  On(e, "操作实体(#, \"坐标\", 2147483647, -2147483647, \"位移\", 2147483647, -2147483647)");
  EXPECT_EQ(e->GetX(), 1000000);
  EXPECT_EQ(e->GetY(), -1000000);
  // The width is cut to the limit too: 10 + 2147483647 becomes 1000000. A number text too large
  // for a double gives the angle 0.
  On(e, "操作实体(#, \"图层\", 2147483647, \"图层升降\", 2147483647, \"放缩\", 2147483647, 0, \"角度\", \"1e999\")");
  EXPECT_EQ(e->GetLayer(), 1000000);
  EXPECT_EQ(e->GetWidth(), 1000000);
  EXPECT_DOUBLE_EQ(e->GetAngle(), 0.0);
  EXPECT_THAT(in->errors, IsEmpty());
}

TEST_F(EntityBuiltinTest, ChangeFailuresKeepWhatWasAppliedBefore) {
  Entity* e = NewCanvas();
  EXPECT_EQ(On(e, "操作实体(#, \"坐标\", 10, 20, \"飞\", \"隐藏\")"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(20, "操作实体")));
  EXPECT_EQ(e->GetX(), 10);
  // A change that fails halfway still leaves nothing waiting for a refresh.
  EXPECT_FALSE(e->IsDirty());

  EXPECT_EQ(On(e, "操作实体(#, \"显示\", \"坐标\", 1)"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(1, "操作实体")));
  EXPECT_TRUE(e->IsVisible());
  // 坐标 with one number fails before it sets either value, so x is 10 and not 1.
  EXPECT_EQ(e->GetX(), 10);

  EXPECT_EQ(On(e, "操作实体(#)"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(1, "操作实体")));
  EXPECT_EQ(Run("操作实体(999, \"显示\");"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(10, "操作实体")));
}

TEST_F(EntityBuiltinTest, DeleteEndsTheChangeThere) {
  Entity* e = NewCanvas();
  // Kept in a variable because `e` must not be used once the script has deleted the entity.
  const uint32_t id = e->GetId();
  // 飞 is never looked at, or the call would fail with code 20 as in the test above.
  EXPECT_EQ(On(e, "操作实体(#, \"坐标\", 1, 1, \"删除\", \"飞\")"), SCRIPT_DONE);
  EXPECT_EQ(world->GetEntity(id), nullptr);
  EXPECT_THAT(in->errors, IsEmpty());
}

TEST_F(EntityBuiltinTest, ReadJoinsTheValuesInWordOrder) {
  Entity* e = NewCanvas();
  On(e, "操作实体(#, \"坐标\", 30, 40, \"图层\", 3, \"半透明\", 0.25, \"角度\", 12.5, \"显示\")");
  On(e, "读取实体(#, \"坐标\", \"宽度\")");
  EXPECT_EQ(in->records, Records{"30,40,10"});
  // The position is the centre: with a size of 10 x 6 at (30, 40) the edges are 30 - 5 = 25, 30 +
  // 5 = 35, 40 - 3 = 37 and 40 + 3 = 43. An entity without a parent reads as 0 for 老爸.
  On(e,
     "读取实体(#, \"左边\", \"右边\", \"上边\", \"下边\", \"高度\", \"显示\", \"半透明\", \"图层\", \"角度\", "
     "\"老爸\", \"类型\")");
  EXPECT_EQ(in->records, Records{"25,35,37,43,6,TRUE,0.250000,3,12.500000,0,4096"});

  // The canvas has no children, so even index 0 fails with code 10; 儿子 without an index is a
  // matter of too few arguments.
  const struct {
    const char* call;
    int code;
  } errors[] = {
      {"读取实体(#, \"坐标\", \"重量\")", 20},
      {"读取实体(#, \"儿子\")", 1},
      {"读取实体(#, \"儿子\", 0)", 10},
      {"读取实体(#, \"儿子\", -1)", 10},
  };
  for (const auto& c : errors) {
    EXPECT_EQ(On(e, c.call), SCRIPT_ERROR) << c.call;
    EXPECT_THAT(in->errors, ElementsAre(CallError(c.code, "读取实体"))) << c.call;
  }
  EXPECT_EQ(Run("读取实体(12345, \"坐标\");"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(10, "读取实体")));
}

TEST_F(EntityBuiltinTest, BindingWordsGiveTheirFlags) {
  Entity* parent = NewCanvas();
  // Words are joined by OR and replace the default: no words give 0x1802E, while 位置 alone gives
  // just 0x18002. 标准 with 记忆显示 gives the default plus 0x1000, that is 0x1902E.
  const struct {
    const char* words;
    uint32_t flags;
  } cases[] = {
      {"", 0x1802E},
      {", \"位置\"", 0x18002},
      {", \"半透明\", \"显示\"", 0xC},
      {", \"放缩\", \"刷新\", \"删除\"", 0x61},
      {", \"全部\"", 0x1C06F},
      {", \"标准\", \"记忆显示\"", 0x1902E},
  };
  for (const auto& c : cases) {
    Entity* child = NewCanvas();
    std::string call = "绑定实体(#, " + std::to_string(child->GetId()) + c.words + ")";
    ASSERT_EQ(On(parent, call), SCRIPT_DONE) << c.words;
    ASSERT_EQ(child->GetParent(), parent);
    // A new binding goes to the end of the list, so the last one is the one just made.
    EXPECT_EQ(parent->GetBinding(parent->GetChildCount() - 1)->flags, c.flags) << c.words;
  }
  Entity* child = parent->GetChild(0);
  // 儿子 counts from 0 like GetChild, so 1 is the second child.
  On(parent, "读取实体(#, \"儿子\", 1, \"类型\")");
  EXPECT_EQ(in->records, Records{std::to_string(parent->GetChild(1)->GetId()) + ",4096"});
  On(child, "读取实体(#, \"老爸\")");
  EXPECT_EQ(in->records, Records{std::to_string(parent->GetId())});

  // A position change moves the bound child along.
  const int childX = child->GetX();
  // The first child was bound without words, and the default flags contain those of 位置.
  On(parent, "操作实体(#, \"位移\", 5, 0)");
  EXPECT_EQ(child->GetX(), childX + 5);

  const uint32_t second = parent->GetChild(1)->GetId();
  // One call can release several children. The unknown id 999 is passed over without an error, and
  // 6 - 2 = 4 stay bound.
  On(parent, "解除绑定(#, " + std::to_string(child->GetId()) + ", " + std::to_string(second) + ", 999)");
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(parent->GetChildCount(), 4u);
  EXPECT_THAT(in->errors, IsEmpty());
}

TEST_F(EntityBuiltinTest, BindingErrors) {
  Entity* parent = NewCanvas();
  Entity* child = NewCanvas();
  const std::string p = std::to_string(parent->GetId());
  const std::string c = std::to_string(child->GetId());
  const struct {
    std::string call;
    int code;
    const char* function;
  } cases[] = {
      {"绑定实体(" + p + ")", 1, "绑定实体"},
      {"绑定实体(" + p + ", 999)", 10, "绑定实体"},
      {"绑定实体(999, " + c + ")", 10, "绑定实体"},
      {"绑定实体(" + p + ", " + c + ", \"胶水\")", 20, "绑定实体"},
      {"绑定实体(" + p + ", " + p + ")", 10, "绑定实体"},
      {"解除绑定(" + p + ")", 1, "解除绑定"},
      {"解除绑定(0, " + c + ")", 10, "解除绑定"},
      {"解除绑定(999, " + c + ")", 10, "解除绑定"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Run(k.call + ";"), SCRIPT_ERROR) << k.call;
    EXPECT_THAT(in->errors, ElementsAre(CallError(k.code, k.function))) << k.call;
  }
  // The row with the word 胶水 names two valid entities, so a bad word has to be refused before the
  // binding is made.
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(parent->GetChildCount(), 0u);

  // A parent bound below its own child would make every change go round for ever.
  Run("绑定实体(" + p + ", " + c + ");");
  EXPECT_EQ(Run("绑定实体(" + c + ", " + p + ");"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(10, "绑定实体")));
  EXPECT_EQ(parent->GetParent(), nullptr);
}

}  // namespace
