/*
 * Checks a paged grid of chat faces with 8 columns and 6 rows, where the last cell of a page is
 * its page button, which leaves 47 faces a page. A window position is turned into a face index
 * that counts on from the current page, and a click passes that face's code and index to the
 * listener. Hovering moves a cursor frame and a preview, reached here both by direct calls and
 * through the host's mouse input.
 */
#include "shell/chat/chat_face_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/entity.h"
#include "tests/engine/ui/rich_text_box_fixture.h"
#include "tests/shell/chat/chat_scene_fixture.h"

namespace {

class RecordingListener : public ChatFaceListener {
 public:
  void OnFacePicked(const std::string& codeText, int index) override { picks.emplace_back(codeText, index); }
  std::vector<std::pair<std::string, int>> picks;
};

class ChatFaceSceneTest : public chattest::ChatSceneTest {
 protected:
  ChatFaceSceneTest() {
    RegisterPicture("zqf悟空", 40, 40, 2);
    scene.SetListener(&listener);
    host.AttachScene(&scene, 274, 206);
    scene.BuildGrid(8, 6, 34, 34);
  }
  void AddFaces(int n) {
    // Codes start again at #0 on each call, so code and index agree only when all faces are added
    // at once.
    for (int i = 0; i < n; ++i) scene.AddFace("zqf悟空", 0, "#" + std::to_string(i));
  }
  // The grid's top left is (0, 0) of the window.
  void Click(int x, int y) {
    host.OnMouse({.action = MouseAction::kMove, .x = x, .y = y});
    host.OnMouse({.action = MouseAction::kDown, .button = MouseButton::kLeft, .flags = 1, .x = x, .y = y});
    host.OnMouse({.action = MouseAction::kUp, .button = MouseButton::kLeft, .x = x, .y = y});
    RunFor(10);
  }

  ChatFaceScene scene;
  RecordingListener listener;
  WindowSceneHost host{window};
};

TEST_F(ChatFaceSceneTest, PagesHold47FacesAndNoPageIsEmpty) {
  // Zero faces still make one page; 47 fill the first, 48 open the second, and 95 is one more than
  // 2 * 47.
  const std::vector<std::pair<int, int>> cases = {{0, 1}, {46, 1}, {47, 1}, {48, 2}, {94, 2}, {95, 3}};
  int added = 0;
  for (const auto& [count, pages] : cases) {
    // Faces stay in the scene between cases, so only the difference is added.
    AddFaces(count - added);
    added = count;
    EXPECT_EQ(scene.GetPageCount(), pages) << count << " faces";
  }
  // 274 is 8 * 34 + 2 and 206 is 6 * 34 + 2.
  EXPECT_EQ(scene.GetGridWidth(), 274);
  EXPECT_EQ(scene.GetGridHeight(), 206);
}

TEST_F(ChatFaceSceneTest, CellsCountFromTheCurrentPageAndTheLastCellIsThePageButton) {
  AddFaces(100);
  EXPECT_EQ(scene.CellAt(0, 0), 0);
  EXPECT_EQ(scene.CellAt(34 * 7 + 5, 34 * 4 + 5), 7 + 4 * 8);
  EXPECT_EQ(scene.CellAt(34 * 7 + 5, 34 * 5 + 5), -1);  // the page button
  // x 273 is past the eighth column, though still inside the 274 pixel width.
  EXPECT_EQ(scene.CellAt(34 * 8 + 1, 0), -1);
  ASSERT_NE(scene.GetFacePicture(0), nullptr);
  EXPECT_TRUE(scene.GetFacePicture(46)->IsVisible());
  EXPECT_FALSE(scene.GetFacePicture(47)->IsVisible());

  std::vector<int> pages;
  // 100 faces make pages of 47, 47 and 6, so the step after page 2 wraps to page 0.
  for (int i = 0; i < 4; ++i) {
    scene.NextPage();
    pages.push_back(scene.GetPage());
  }
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(scene.CellAt(0, 0), 47);
  EXPECT_TRUE(scene.GetFacePicture(47)->IsVisible());
  EXPECT_FALSE(scene.GetFacePicture(0)->IsVisible());
  scene.NextPage();
  // The second row starts at 94 + 8 = 102, past the last face, 99.
  EXPECT_EQ(scene.CellAt(0, 34 * 1 + 1), -1);  // page 2 holds faces 94-99 only
  EXPECT_EQ(scene.CellAt(34 * 5 + 1, 1), 99);
}

TEST_F(ChatFaceSceneTest, AClickPicksTheFaceUnderTheMouseAndGoesBackToTheFirstPage) {
  AddFaces(60);
  // Column 2 of row 1 is 1 * 8 + 2 = 10.
  Click(34 * 2 + 10, 34 + 10);
  ASSERT_EQ(listener.picks.size(), 1u);
  EXPECT_EQ(listener.picks[0], (std::pair<std::string, int>{"#10", 10}));

  scene.NextPage();
  // Column 1 of page 1 is 47 + 1 = 48.
  Click(34 + 10, 10);
  ASSERT_EQ(listener.picks.size(), 2u);
  EXPECT_EQ(listener.picks[1], (std::pair<std::string, int>{"#48", 48}));
  EXPECT_EQ(scene.GetPage(), 0);

  // With 60 faces an index 47 exists, so this cell must not be taken for the next page's first
  // face.
  Click(34 * 7 + 10, 34 * 5 + 10);  // the page button's cell picks nothing
  EXPECT_EQ(listener.picks.size(), 2u);
}

TEST_F(ChatFaceSceneTest, TheCursorFrameFollowsTheMouseOverFacesOnly) {
  AddFaces(3);
  scene.ShowHover(34 + 5, 5);
  ASSERT_NE(scene.GetCursorFrame(), nullptr);
  EXPECT_TRUE(scene.GetCursorFrame()->IsVisible());
  EXPECT_EQ(scene.GetCursorFrame()->GetLeft(), 34 + 1);
  scene.ShowHover(34 * 4, 5);  // an empty cell
  EXPECT_FALSE(scene.GetCursorFrame()->IsVisible());
}

TEST_F(ChatFaceSceneTest, RestingOnAFaceShowsItsPreviewWhichKeepsOutOfTheMousesWay) {
  AddFaces(10);
  window.cursorInside = true;
  host.OnMouse({.action = MouseAction::kMove, .x = 34 * 3 + 10, .y = 10});
  RunFor(1700);  // the router's hover comes after 1.5 s at rest
  Entity* preview = scene.GetPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->IsVisible());
  EXPECT_EQ(preview->GetX(), 35);
  EXPECT_EQ(preview->GetWidth(), ChatFaceScene::kPreviewSize);

  scene.ShowHover(10, 10);  // near the left edge: the preview goes right
  EXPECT_EQ(preview->GetX(), 274 - 35);
  // Column 6 of row 2 would be face 22, but only ten were added.
  scene.ShowHover(274 - 50, 34 * 2 + 5);  // an empty cell near the right edge: all hidden
  EXPECT_FALSE(preview->IsVisible());
  scene.ShowHover(34 + 5, 34 + 5);  // face 9
  EXPECT_TRUE(preview->IsVisible());
  // Going back to the first page hides the preview without any mouse move.
  scene.ResetPage();
  EXPECT_FALSE(preview->IsVisible());
}

}  // namespace
