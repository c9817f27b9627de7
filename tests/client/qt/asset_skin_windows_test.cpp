// The frame, a box and the wait dialog in the skins the program ships, as a
// player sees them.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include "client/client_startup_services.h"
#include "client/game_client_app.h"
#include "client/qt/comm_wait_dialog.h"
#include "client/qt/countdown_boxes.h"
#include "client/qt/game_frame_window.h"
#include "client/qt/skin_manager.h"
#include "client/skin/qt/skin_engine.h"
#include "platform/file.h"
#include "platform/qt/qt_text.h"
#include "platform/thread_queue.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/client/skin/qt/test_skin.h"

namespace {

// An app that has already parsed a command line, so the frame has a table to show without a server
// being contacted in the test.
class ShotApp : public GameClientApp {
 public:
  ShotApp() : GameClientApp("mkvt", 21327, 4, 0) {
    // ParseCommandLine needs something to ask and report through. These answers return at once, so
    // no box can hold up the test.
    struct NoBoxes : ClientStartupServices {
      bool AskYesNo(const std::string&) override { return false; }
      void ShowError(const std::string&) override {}
    } boxes;
    ParseCommandLine("7|127.0.0.1|9|0|0|5001|4|1|0|0|深岩钩客 - 新手房 第4桌", boxes);
  }
};

TEST(AssetSkinWindowsTest, TheShippedSkinsDrawTheFrameABoxAndTheWaitDialog) {
  // The Qt application object has to exist before the first widget or pixmap is made.
  TestApp();
  platform::ThreadQueue queue;
  // Each skin gets its own engine, app and windows, so nothing loaded for the first folder can
  // hide a picture absent from the second.
  for (const char* folder : {"skin1", "skin2"}) {
    const std::string ini = skin_test::ProgramPathOf(std::string(HG_PROGRAM_DIR) + "/skins/" + folder + "/skin.ini");
    ASSERT_TRUE(platform::FileExists(ini)) << ini;
    SkinEngine engine;
    // Stops the test on failure, since the pictures checked next would say nothing about a skin
    // that did not load.
    ASSERT_EQ(engine.LoadSkin(ini, 1), 1) << folder;
    // Every picture the engine reads is there and loads.
    const SkinPixmaps& p = engine.Pixmaps();
    for (const SkinPicture* picture : {&p.border, &p.caption, &p.captionButtons, &p.button, &p.scrollTrack,
                                       &p.scrollThumb, &p.scrollArrows}) {
      EXPECT_FALSE(picture->IsNull()) << folder;
    }
    EXPECT_FALSE(engine.GetBitmapRes("SplitterVerBK").isNull());

    ShotApp app;
    // The window is given the engine, the skin manager and the wait dialog, so all three are
    // declared before it and outlive it.
    SkinManager skins(engine, skin_test::ProgramPathOf(std::string(HG_PROGRAM_DIR) + "/mkvt.ini"));
    CommWaitDialog wait(ini);
    GameFrameWindow window(app, engine, skins, &wait);
    // Created without a parent. Adding the widgets to the splitter and making that the central
    // widget hands ownership to the window, so nothing here is deleted by hand.
    auto* splitter = new QSplitter(Qt::Horizontal);
    auto* left = new QWidget;
    auto* layout = new QVBoxLayout(left);
    layout->addWidget(new QLabel(platform::ToQString("游戏区")));
    layout->addWidget(new QPushButton(platform::ToQString("开始")));
    // One button stays disabled so that the shot shows this state of the skin's button beside the
    // normal one.
    auto* disabled = new QPushButton(platform::ToQString("准备"));
    disabled->setEnabled(false);
    layout->addWidget(disabled);
    auto* chat = new QTextEdit;
    chat->setPlainText(platform::ToQString(std::string(40, 'x') + "\n第二行\n第三行\n第四行\n第五行\n第六行\n第七行\n第八行\n第九行\n第十行\n十一\n十二\n十三\n十四\n十五\n十六"));
    splitter->addWidget(left);
    splitter->addWidget(chat);
    window.setCentralWidget(splitter);
    window.resize(640, 400);
    window.show();
    SaveShot(window.grab().toImage(), (std::string("asset_") + folder + "_frame").c_str());

    CountdownBoxSettings settings;
    settings.text = "游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？";
    settings.type = 33;
    settings.seconds = 5;
    CountdownMessageBox box(settings, window.windowTitle(), &window);
    // Shown with show and not Run, so the test goes on at once and does not wait for the five
    // seconds to pass.
    box.show();
    SaveShot(box.grab().toImage(), (std::string("asset_") + folder + "_box").c_str());
    box.hide();

    wait.ShowStatus(platform::ToQString("正在进入游戏桌......"));
    // Each shipped skin has to bring a background for the wait dialog, as a skin without one would
    // leave it on the plain button face.
    EXPECT_TRUE(wait.HasBackgroundBitmap());
    SaveShot(wait.grab().toImage(), (std::string("asset_") + folder + "_wait").c_str());
    wait.HideStatus();
    window.DestroyWindow();
  }
}

}  // namespace
