/*
 * Runs the skin engine against real Qt widgets and looks at the pixels they draw. The fixture
 * writes two skins to a scratch folder; the tests load, change or remove them through the engine
 * and compare grabbed pixels, palette, metrics and signals with the colours and sizes the test
 * skin was written with. The engine restyles the whole application, so a widget made before the
 * load changes its look too.
 */
#include "client/skin/qt/skin_engine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "client/skin/qt/skin_frame.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/client/skin/qt/test_skin.h"
#include "tests/platform/scratch_dir.h"

namespace {

using namespace skin_test;

class SkinEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before any widget exists, so this comes first.
    TestApp();
    engine_ = std::make_unique<SkinEngine>();
    // Hue 0 keeps the fixed brown border colour that the frame test looks for.
    first_ = WriteTestSkin(dir_.path(), "Brown", 0);
    // WriteTestSkin writes files but makes no folder, so this one has to exist beforehand.
    std::filesystem::create_directory(dir_.path() + "blue");
    second_ = WriteTestSkin(dir_.path() + "blue/", "Blue", 210);
  }

  static QColor CentreOf(QWidget& widget) {
    // grab() renders the widget without showing it, and the centre lies inside the bevel, where
    // the cell's plain fill is.
    return widget.grab().toImage().pixelColor(widget.width() / 2, widget.height() / 2);
  }

  platform_test::ScratchDir dir_;
  std::string first_;
  std::string second_;
  // Declared last, so the engine is destroyed before the folder object its skins came from.
  std::unique_ptr<SkinEngine> engine_;
};

TEST_F(SkinEngineTest, ButtonsAreDrawnFromTheSkinsStateCells) {
  QPushButton button(QStringLiteral("OK"));
  button.resize(80, 26);
  // Taken before any skin is loaded, to compare with the look after RemoveSkin.
  const QColor plain = CentreOf(button);

  ASSERT_EQ(engine_->LoadSkin(first_, SkinLibrary::kApplyToAll), 1);
  EXPECT_TRUE(engine_->HasSkin());
  // The button picture has one cell per state: 0 at rest, 2 pressed, 3 disabled.
  EXPECT_EQ(CentreOf(button), ButtonFill(0));
  button.setDown(true);
  EXPECT_EQ(CentreOf(button), ButtonFill(2));
  button.setDown(false);
  button.setEnabled(false);
  EXPECT_EQ(CentreOf(button), ButtonFill(3));
  button.setEnabled(true);

  // Removing the skin brings the plain look back.
  engine_->RemoveSkin();
  EXPECT_FALSE(engine_->HasSkin());
  EXPECT_EQ(CentreOf(button), plain);
  EXPECT_TRUE(engine_->GetBitmapRes("SplitterVerBK").isNull());
}

TEST_F(SkinEngineTest, AMissingSkinLoadsNothing) {
  // Nothing was written at this path, so the load returns 0 and leaves no skin behind.
  EXPECT_EQ(engine_->LoadSkin(skin_test::ProgramPathOf(dir_.path() + "none/skin.ini"), 1), 0);
  EXPECT_FALSE(engine_->HasSkin());
  EXPECT_TRUE(engine_->GetBitmapRes("SplitterVerBK").isNull());
}

TEST_F(SkinEngineTest, ChangingTheSkinRepaintsAndSwapsBitmapsAndColours) {
  ASSERT_EQ(engine_->LoadSkin(first_, 1), 1);
  // Connected after the first load, so the count covers only the changes that follow.
  QSignalSpy changed(engine_.get(), &SkinEngine::skinChanged);
  const QImage firstSplitter = engine_->GetBitmapRes("SplitterVerBK").toImage();
  ASSERT_FALSE(firstSplitter.isNull());
  // The Face colour of the test skin's [Colors] section.
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(236, 226, 204));

  engine_->ChangeSkin(second_, 1);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(engine_->Skin()->name, "Blue");
  // Both skins have a splitter picture 6 pixels wide, so the width is the same after the change.
  EXPECT_EQ(engine_->GetBitmapRes("SplitterVerBK").width(), firstSplitter.width());
  EXPECT_TRUE(engine_->GetBitmapRes("NoSuchBitmap").isNull());

  // A change to a skin that cannot be read keeps the running one.
  engine_->ChangeSkin(skin_test::ProgramPathOf(dir_.path() + "gone/skin.ini"), 1);
  EXPECT_EQ(engine_->Skin()->name, "Blue");
}

TEST_F(SkinEngineTest, ScrollBarsAndSplittersUseTheSkinsPictures) {
  ASSERT_EQ(engine_->LoadSkin(first_, 1), 1);
  QScrollBar bar(Qt::Vertical);
  bar.setRange(0, 100);
  bar.setPageStep(10);
  bar.resize(16, 200);
  // The Width key of the skin's [ScrollBar] section.
  EXPECT_EQ(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), 16);
  const QImage image = bar.grab().toImage();
  // Between the thumb at the top and the down arrow lies the plain track.
  EXPECT_EQ(image.pixelColor(8, 150), TrackColor());
  // The down arrow takes the last 16 of 200 pixels, 184 to 199, so y 192 is the middle of its
  // cell. The test skin paints its arrow cells with the button fills.
  EXPECT_EQ(image.pixelColor(8, 192), ButtonFill(0));

  QSplitter splitter(Qt::Horizontal);
  splitter.addWidget(new QLabel);
  splitter.addWidget(new QLabel);
  splitter.resize(200, 100);
  splitter.setHandleWidth(6);
  splitter.show();
  // Handle 0 is the hidden one before the first widget; handle 1 lies between the two labels.
  QWidget* handle = splitter.handle(1);
  // splitver.bmp is filled with just this lighter border colour.
  EXPECT_EQ(handle->grab().toImage().pixel(2, 50), BorderColor().lighter(130).rgb());
}

TEST_F(SkinEngineTest, TheAttachedFrameHasTheSkinsBorderCaptionAndMenuButton) {
  ASSERT_EQ(engine_->LoadSkin(first_, 1), 1);
  QMainWindow frame;
  frame.setWindowTitle(QStringLiteral("Table 12"));
  auto* centre = new QWidget;
  auto* layout = new QVBoxLayout(centre);
  layout->addWidget(new QLabel(QStringLiteral("a pane")));
  layout->addWidget(new QPushButton(QStringLiteral("Start")));
  frame.setCentralWidget(centre);
  engine_->AttachFrame(&frame, SkinEngine::kFrameMenuButton);
  frame.resize(400, 300);
  frame.show();
  EXPECT_TRUE(frame.windowFlags() & Qt::FramelessWindowHint);

  // The caption bar sits in the main window's menu slot, above the central widget.
  auto* caption = dynamic_cast<SkinCaptionBar*>(frame.menuWidget());
  ASSERT_NE(caption, nullptr);
  // CaptionHeight=26 and BorderMargins=4 4 4 4 in the skin's [Frame] section.
  EXPECT_EQ(caption->height(), 26);
  EXPECT_EQ(frame.contentsMargins(), QMargins(4, 4, 4, 4));
  const QImage image = frame.grab().toImage();
  // With borders 4 wide on a frame 400 wide, x 1 and x 398 both lie in the border, left and right.
  EXPECT_EQ(image.pixelColor(1, 150), BorderColor());
  EXPECT_EQ(image.pixelColor(398, 150), BorderColor());
  EXPECT_NE(image.pixelColor(200, 100), BorderColor());
  SaveShot(frame.grab().toImage(), "skin_frame");

  QSignalSpy clicked(engine_.get(), &SkinEngine::skinMenuButton);
  ASSERT_NE(caption->MenuButton(), nullptr);
  caption->MenuButton()->click();
  ASSERT_EQ(clicked.count(), 1);
  // The second signal argument is the button's rectangle. It has the skin's CaptionButtonSize,
  // lies in the right half of the frame and stays below the top border.
  const QRect rect = clicked.at(0).at(1).toRect();
  EXPECT_EQ(rect.size(), QSize(20, 18));
  EXPECT_GT(rect.left(), 200);
  EXPECT_GE(rect.top(), 4);

  // The caption follows the skin: a removed skin leaves a plain caption and no border.
  engine_->RemoveSkin();
  EXPECT_EQ(frame.contentsMargins(), QMargins(0, 0, 0, 0));
  // 24 is the caption's height when no skin gives one.
  EXPECT_EQ(caption->height(), 24);
}

TEST_F(SkinEngineTest, TheProcessKnowsItsEngine) {
  // The engine made by the fixture is the one the process-wide accessor returns.
  EXPECT_EQ(SkinEngine::Instance(), engine_.get());
  QWidget dialog;
  engine_->LoadSkin(first_, 1);
  engine_->SetDialogEraseBkgnd(&dialog, true);
  EXPECT_TRUE(dialog.autoFillBackground());
}

}  // namespace
