/*
 * Draws on canvases and steps pictures through script calls, then checks single pixels, the
 * current frame and the error texts. Each frame of the test picture has one flat colour, so one
 * pixel tells which frame was drawn. A script makes the entity and records its id, the test looks
 * it up in the world, and later calls name that id. Run may replace the interpreter between two
 * calls, but the entity stays, since it belongs to the world.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/text_renderer.h"
#include "tests/engine/render/fake_fonts.h"
#include "builtin_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A canvas filled with colour 0 holds this pixel: the colour is zero and the alpha is full.
constexpr uint32_t kBlack = 0xFF000000;
// The pixels of frames 0, 1 and 2 of the test picture.
constexpr uint32_t kFrame0 = 0xFF010101;
constexpr uint32_t kFrame1 = 0xFF020202;
constexpr uint32_t kFrame2 = 0xFF030303;

class DrawingBuiltinTest : public BuiltinTest {
 protected:
  // The picture stays in the process-wide resource manager after the test. A later MakePicture
  // with the same name returns the old record whatever its size arguments, so one name must keep
  // one shape.
  DrawingBuiltinTest() { MakePicture("脚本三帧", 8, 4, 3); }

  // RecordedId expects exactly one record, so `call` has to be a single expression that gives one
  // id.
  Entity* New(const std::string& call) {
    Run("id = " + call + ";\r\n记录(id);");
    return world->GetEntity(RecordedId());
  }
  // Runs one call with "#" standing for the entity's id.
  int On(const Entity* e, std::string call) {
    // Only the first '#' is replaced. A call without one makes find return npos, and replace then
    // throws std::out_of_range.
    call.replace(call.find('#'), 1, std::to_string(e->GetId()));
    return Run(call + ";");
  }
  struct FailingCall {
    const Entity* target;
    const char* call;
    int code;
  };
  // Each call fails with the code's text for `function`.
  void ExpectFailures(const char* function, std::initializer_list<FailingCall> calls) {
    for (const FailingCall& c : calls) {
      EXPECT_EQ(On(c.target, c.call), SCRIPT_ERROR) << c.call;
      EXPECT_THAT(in->errors, ElementsAre(CallError(c.code, function))) << c.call;
    }
  }
  // The canvas must have pixels, since Data gives null for one made without them, and (x, y) must
  // lie inside it because nothing is checked here. Rows follow each other without gaps at 4 bytes
  // a pixel: (4, 3) on a canvas 10 wide is at byte (3 * 10 + 4) * 4 = 136.
  static uint32_t PixelAt(const Entity& canvas, int x, int y) {
    const PixelBuffer& b = CanvasEntity::Data(canvas)->buffer;
    uint32_t p;
    std::memcpy(&p, b.pixels + (size_t(y) * b.width + x) * 4, 4);
    return p;
  }
  // Advances the clock in frame steps and runs the timed actions.
  void RunFor(uint32_t ms) {
    // The time is rounded up to whole steps of 20 ms; 1500 ms makes 75 steps, each with its own
    // run of the applies.
    for (uint32_t t = 0; t < ms; t += 20) {
      clock->Advance(20);
      world->RunApplies();
    }
  }
};

TEST_F(DrawingBuiltinTest, DrawPictureTakesTheFrameAtItsPlaceAndSize) {
  Entity* canvas = New("创建平面(10, 6, 0)");
  // Frame 1 goes to (2, 1) at 3 x 2, so it covers x 2 to 4 and y 1 to 2. The pixels checked below
  // are two inside that area and two just past its right and lower edges.
  ASSERT_EQ(On(canvas, "贴图(#, \"脚本三帧\", 1, 2, 1, 3, 2)"), SCRIPT_DONE);
  EXPECT_EQ(PixelAt(*canvas, 2, 1), kFrame1);
  EXPECT_EQ(PixelAt(*canvas, 4, 2), kFrame1);
  EXPECT_EQ(PixelAt(*canvas, 5, 1), kBlack);
  EXPECT_EQ(PixelAt(*canvas, 2, 3), kBlack);
  // By default frame 0 at the top-left, as large as the canvas.
  On(canvas, "贴图(#, \"脚本三帧\")");
  EXPECT_EQ(PixelAt(*canvas, 0, 0), kFrame0);
  EXPECT_EQ(PixelAt(*canvas, 9, 5), kFrame0);
  EXPECT_THAT(in->errors, IsEmpty());

  Entity* picture = New("创建图片(\"脚本三帧\")");
  // A place needs both x and y, and a size both width and height; half a pair counts as too few
  // arguments. The last row fails because its target is no canvas.
  ExpectFailures("贴图", {
                             {canvas, "贴图(#)", 1},
                             {canvas, "贴图(#, \"脚本三帧\", 0, 1)", 1},
                             {canvas, "贴图(#, \"脚本三帧\", 0, 1, 1, 2)", 1},
                             {picture, "贴图(#, \"脚本三帧\")", 10},
                         });
}

TEST_F(DrawingBuiltinTest, PictureFramesStepJumpAndWrap) {
  Entity* picture = New("创建图片(\"脚本三帧\")");
  // The rows form one chain, so their order matters. From frame 0 a step gives 1, and 4 more give
  // 5, which wraps to 2 with three frames. A jump without a number lands on 1, a jump to 5 wraps
  // to 2, and a step of -1 goes back to 1.
  const struct {
    const char* call;
    int frame;
  } steps[] = {
      {"操作图片(#, \"切帧\")", 1},    {"操作图片(#, \"切帧\", 4)", 2},  {"操作图片(#, \"跳帧\")", 1},
      {"操作图片(#, \"跳帧\", 5)", 2}, {"操作图片(#, \"切帧\", -1)", 1},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(On(picture, s.call), SCRIPT_DONE) << s.call;
    EXPECT_EQ(AnimEntity::GetFrame(*picture), s.frame) << s.call;
  }
  EXPECT_THAT(in->errors, IsEmpty());
}

TEST_F(DrawingBuiltinTest, PictureLoadsAnotherPictureAndTakesABackColour) {
  const uint32_t other = MakePicture("脚本双帧", 6, 2, 2);
  Entity* picture = New("创建图片(\"脚本三帧\")");
  ASSERT_EQ(On(picture, "操作图片(#, \"载入\", \"脚本双帧\", 1)"), SCRIPT_DONE);
  EXPECT_EQ(AnimEntity::Data(*picture)->picture.pictureId, other);
  // Frames lie one under another, so frame 1 of a picture 2 rows high starts at row 2.
  EXPECT_EQ(AnimEntity::Data(*picture)->picture.sourceY, 2);
  On(picture, "操作图片(#, \"背景色\", 255)");
  EXPECT_EQ(AnimEntity::GetBackColor(*picture), 255u);
  EXPECT_FALSE(picture->IsDirty());

  Entity* canvas = New("创建平面(4, 4)");
  ExpectFailures("操作图片", {
                                 {picture, "操作图片(#)", 1},
                                 {picture, "操作图片(#, \"载入\")", 1},
                                 {picture, "操作图片(#, \"背景色\")", 1},
                                 {canvas, "操作图片(#, \"切帧\")", 10},
                             });
  // An unknown sub-word is left to the functions after the built-ins.
  EXPECT_EQ(On(picture, "操作图片(#, \"飞\")"), SCRIPT_ERROR);
  ASSERT_EQ(in->errors.size(), 1u);
  EXPECT_EQ(in->errors[0],
            "<color=255>脚本<rgb=0,0,255;>测试<rgb=255,255,255>调用了一个不支持的函数<rgb=0,255,0>操作图片");
}

TEST_F(DrawingBuiltinTest, PlayRunsFramesByCountTimeOrForEver) {
  // The unknown unit 秒 is no error: the picture plays on without end, as it does with no limit
  // given.
  const struct {
    const char* call;
    bool ends;
  } cases[] = {
      {"操作图片(#, \"播放\", \"帧数\", 2)", true}, {"操作图片(#, \"播放\", \"时间\", 300)", true},
      {"操作图片(#, \"播放\", \"轮数\", 1)", true}, {"操作图片(#, \"播放\")", false},
      {"操作图片(#, \"播放\", \"秒\", 1)", false},
  };
  for (const auto& c : cases) {
    Entity* picture = New("创建图片(\"脚本三帧\")");
    ASSERT_EQ(On(picture, c.call), SCRIPT_DONE) << c.call;
    RunFor(1500);
    // A play that is still running keeps an apply on its entity, which is how an ended one is told
    // from an endless one.
    EXPECT_EQ(world->EntityHasApplies(picture->GetId()), !c.ends) << c.call;
    world->DestroyEntity(picture->GetId());
  }
  Entity* counted = New("创建图片(\"脚本三帧\")");
  On(counted, "操作图片(#, \"播放\", \"帧数\", 2)");
  RunFor(1500);
  // Two steps from frame 0 end on frame 2, and the picture stays there.
  EXPECT_EQ(AnimEntity::GetFrame(*counted), 2);
  EXPECT_THAT(in->errors, IsEmpty());
}

TEST_F(DrawingBuiltinTest, CanvasSubWordsFillFrameWriteAndDraw) {
  FakeFontRasterizer fonts;
  TextRenderer renderer(fonts);
  ASSERT_TRUE(renderer.Init());
  Entity* canvas = New("创建平面(10, 6, 0)");
  CanvasEntity::SetTextRenderer(*canvas, &renderer, false);

  // Scripts keep red in the low byte and pixels keep it in bits 16 to 23, so 255 is read back as
  // 0xFFFF0000. The border colour is found at the corners but not at (4, 3).
  ASSERT_EQ(On(canvas, "操作平面(#, \"底色\", 255, \"边界色\", 65280, \"背景色\", 5)"), SCRIPT_DONE);
  EXPECT_EQ(PixelAt(*canvas, 4, 3), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(*canvas, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(*canvas, 9, 5), 0xFF00FF00u);
  EXPECT_EQ(CanvasEntity::Data(*canvas)->backColour, 5u);

  On(canvas, "操作平面(#, \"文字\", 1, 1, \"金a\", \"贴图\", 2, 1, \"脚本三帧\", 2)");
  EXPECT_EQ(fonts.DrawnText(), "金a");
  EXPECT_EQ(PixelAt(*canvas, 2, 1), kFrame2);
  // The picture is 4 rows high and starts at row 1, so at its own size it would end at row 4. That
  // row 5 shows it too means it was enlarged.
  EXPECT_EQ(PixelAt(*canvas, 9, 5), kFrame2);
  EXPECT_EQ(PixelAt(*canvas, 0, 5), 0xFF00FF00u);

  On(canvas, "操作平面(#, \"宽高\", 20, 12)");
  EXPECT_EQ(CanvasEntity::Data(*canvas)->buffer.width, 20);
  EXPECT_EQ(CanvasEntity::Data(*canvas)->buffer.height, 12);
  EXPECT_THAT(in->errors, IsEmpty());
  // The renderer is a local of this test and goes away before the fixture's world, so the canvas
  // has to let go of it first.
  CanvasEntity::SetTextRenderer(*canvas, nullptr, false);
}

TEST_F(DrawingBuiltinTest, CanvasErrorsStopAtTheFailingSubWord) {
  Entity* canvas = New("创建平面(10, 6, 0)");
  Entity* picture = New("创建图片(\"脚本三帧\")");
  // The calls run in this order on the same canvas, so what an early row changed is still there
  // for the checks after the list.
  ExpectFailures("操作平面", {
                                 {canvas, "操作平面(#)", 1},
                                 {canvas, "操作平面(#, \"底色\", 255, \"涂抹\", 1)", 20},
                                 {canvas, "操作平面(#, \"文字\", 1, 1)", 1},
                                 {canvas, "操作平面(#, \"宽高\", 5000, 10)", 20},
                                 {picture, "操作平面(#, \"底色\", 255)", 10},
                             });
  // The fill before the unknown word was applied; the size stayed.
  EXPECT_EQ(PixelAt(*canvas, 4, 3), 0xFFFF0000u);
  EXPECT_EQ(CanvasEntity::Data(*canvas)->buffer.width, 10);
}

TEST_F(DrawingBuiltinTest, ACanvasMadeWithoutPixelsTakesEveryWordWithoutEffect) {
  Entity* empty = New("创建平面(0, 5)");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(CanvasEntity::Data(*empty), nullptr);
  // Even 宽高 gives such a canvas no pixels: Data is still null after a change to 3 x 3.
  EXPECT_EQ(On(empty,
               "操作平面(#, \"底色\", 1, \"边界色\", 2, \"文字\", 0, 0, \"字\", \"贴图\", 0, 0, \"脚本三帧\", 0, "
               "\"宽高\", 3, 3)"),
            SCRIPT_DONE);
  EXPECT_EQ(On(empty, "贴图(#, \"脚本三帧\")"), SCRIPT_DONE);
  EXPECT_EQ(CanvasEntity::Data(*empty), nullptr);
  EXPECT_THAT(in->errors, IsEmpty());
}

}  // namespace
