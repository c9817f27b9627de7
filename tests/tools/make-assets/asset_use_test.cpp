// Every resource that the program asks for by name is made: the game scene
// and the chat's windows set themselves up on the made assets while every
// lookup that misses is recorded.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cstdlib>

#include "client/game_client_app.h"
#include "engine/core/engine_clock.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/button_image.h"
#include "engine/ui/number_display.h"
#include "engine/resource/resource_manager.h"
#include "engine/sound/sound_library.h"
#include "engine/sound/sound_player.h"
#include "engine/host/game_table_host.h"
#include "game/rules/hook_game_rules.h"
#include "game/scene/game_scene.h"
#include "game/scene/hook_game.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_pictures.h"
#include "game/scene/miner_seat.h"
#include "game/scene/swing_hook.h"
#include "engine/host/scene_window.h"
#include "engine/host/window_scene_host.h"
#include "game/table_state.h"
#include "shell/chat/chat_button_scene.h"
#include "shell/chat/chat_face_scene.h"
#include "shell/chat/chat_input_controller.h"
#include "shell/chat/chat_text_scene.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/text.h"
#include "platform/thread_queue.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/game/scene/round_fixture.h"
#include "tests/tools/make-assets/made_assets.h"
#include "tests/tools/make-assets/missed_lookups.h"
#include "tools/make-assets/art.h"

namespace {

// The frame the player sees now.
QImage Drawn(GameScene& scene) {
  scene.Draw();
  QImage image(scene.GetDeviceWidth(), scene.GetDeviceHeight(), QImage::Format_ARGB32);
  PixelBuffer target{image.bits(), image.width(), image.height()};
  scene.Present(target);
  return image;
}

// The frame the player sees now, saved for a person to look at.
void SaveFrame(GameScene& scene, const char* name) {
  const char* dir = std::getenv("HG_TEST_OUTPUT");
  if (dir == nullptr || *dir == 0) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  Drawn(scene).save(QString::fromLocal8Bit(dir) + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// The box of what an entity draws (the frame with it against the frame
// without it) over its first `rows` rows of ink. Empty when it draws nothing.
QRect InkOf(GameScene& scene, Entity& e, int rows = 1 << 20) {
  const QImage with = Drawn(scene);
  e.Hide();
  e.Refresh();
  const QImage without = Drawn(scene);
  e.Show();
  e.Refresh();
  QRect ink;
  int top = -1;
  for (int y = 0; y < with.height() && (top < 0 || y < top + rows); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      if (top < 0) top = y;
      ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

std::vector<std::string> MissedInUtf8() {
  std::vector<std::string> names;
  for (const std::string& gbk : MissedLookups()) names.push_back(platform::GbkToUtf8(gbk));
  return names;
}

// A hook's surroundings with one TNT barrel on the field.
class QuietHookHost : public SwingHookHost {
 public:
  QuietHookHost() {
    for (FieldObject& o : game.Objects) o.Kind = -1;
    game.Objects[0] = FieldObject{26, 400, 400, 20, 0, 0, 0, 0, 1};
  }
  uint32_t RoundNow() const override { return 10000; }
  int SwingSpeedFactor() const override { return 0; }
  int OwnChair() const override { return 0; }
  const GameStateRecord& GameState() const override { return game; }
  PlayAreaOffset Offset() const override { return {0, 0}; }
  Entity* FieldSprite(int) const override { return nullptr; }
  PictureRef FieldObjectPicture(int) const override { return {}; }
  PictureRef KindPicture(int) const override { return {}; }
  GameStateRecord game{};
};

TEST(AssetUse, TheGameSceneFindsEveryResourceItSetsItselfUpWith) {
  const MadeAssets& made = Made();
  ResetEngineClock();
  RecordingAppHooks hooks;
  hooks.visible = true;
  platform::ScopedFakeClock clock{100000};
  SharedTextRenderer();
  TableStateRecord state{};
  GameScene scene{state};
  ClearMissedLookups();
  scene.SetScreenSize(1920, 1080);
  scene.SetOwnChair(0);
  scene.InitDefaults();
  scene.OnInit();
  scene.Init();
  scene.SetSoundPlayer(&AttachSoundPlayer(scene.World(), GetSoundLibrary()));
  scene.InitScreen(1024, 768);
  scene.OnScreenInit();
  scene.OnScreenReady();
  scene.OnLoopStart();
  scene.OnAutoStart();
  // A hook through its pictures: swinging, frozen, holding, and pulling a TNT barrel in.
  QuietHookHost hookHost;
  SwingHook* hook = scene.World().RegisterObject(std::make_unique<SwingHook>(hookHost, 0));
  hook->Reset(0, true);
  hook->ShowFrozen();
  hook->Unfreeze(true);
  hook->Unfreeze(false);
  hook->RetractWithCatch(GrabRecord{0, 0, 6, 200, {}}, nullptr);
  EXPECT_THAT(MissedInUtf8(), testing::IsEmpty());
  for (const CatalogueEntry* cursor : made.OfType("cursor")) {
    const std::string title = cursor->name.substr(0, cursor->name.rfind('.'));
    EXPECT_NE(GetResourceManager().FindCursor(MadeAssets::Gbk(title)), nullptr) << title;
  }
  EXPECT_THAT(hooks.boxes, testing::IsEmpty());
  EXPECT_THAT(hooks.exits, testing::IsEmpty());
  scene.Cleanup();
  ResetEngineClock();
}

class QuietWindow : public SceneWindow {
 public:
  void Invalidate(const platform::Rect&) override {}
  bool IsCursorInside() const override { return false; }
};

class QuietBar : public ChatBarListener, public ChatTipWindow, public ChatScrollBar {
 public:
  void OnChatBarCommand(ChatBarCommand) override {}
  void ShowTip(const std::string&) override {}
  void HideTip() override {}
  bool IsShown() const override { return false; }
  void SetShown(bool) override {}
  void SetRange(int, int, int) override {}
  void SetPosition(int) override {}
  int GetMaximum() const override { return 0; }
  int GetPage() const override { return 0; }
};

TEST(AssetUse, TheChatWindowsFindEveryResourceTheySetThemselvesUpWith) {
  const MadeAssets& made = Made();
  ResetEngineClock();
  RecordingAppHooks hooks;
  hooks.visible = true;
  platform::ScopedFakeClock clock{100000};
  ClearMissedLookups();
  // The chat view opens the emoticons' and the chat's packs from the program folder.
  for (const char* pack : {"faces", "chat"}) EXPECT_GT(LoadResourcePack(made.PackPath(pack), false, nullptr), 0);
  platform::ThreadQueue queue;  // the hosts' timers live on this thread's queue
  QuietBar bar;
  QuietWindow textWindow, barWindow, faceWindow;
  ChatTextScene text;
  text.SetScrollBar(&bar);
  ChatButtonScene buttons;
  buttons.SetListener(&bar);
  buttons.SetTipWindow(&bar);
  ChatFaceScene faces;
  {
    WindowSceneHost textHost{textWindow}, barHost{barWindow}, faceHost{faceWindow};
    textHost.AttachScene(&text, 200, 400);
    barHost.AttachScene(&buttons, 200, 50);
    faceHost.AttachScene(&faces, 274, 206);
    faces.BuildGrid(8, 6, 34, 34);
    const std::string* index = GetResourceManager().GetBytesByName("表情索引.text");
    ASSERT_NE(index, nullptr);
    const std::vector<FaceIndexEntry> entries = ParseFaceIndex(*index);
    EXPECT_FALSE(entries.empty());
    for (const FaceIndexEntry& e : entries) faces.AddFace("zqf" + e.code, e.frame, "#" + e.code);
    faces.NextPage();
    EXPECT_THAT(MissedInUtf8(), testing::IsEmpty());
  }
  EXPECT_THAT(hooks.boxes, testing::IsEmpty());
  ResetEngineClock();
}

TEST(AssetUse, TheClientFindsItsSettingsSkinAndVoiceSetsBesideTheProgram) {
  Made();
  const GameClientApp app("mkvt", 21327, 4, 0);
  EXPECT_TRUE(platform::FileExists(app.GetGameIniPath()));
  EXPECT_EQ(app.GetSiteAddress(), "http://localhost/");
  // The skin the client falls back on when the game ini names none.
  EXPECT_TRUE(platform::FileExists(GameClientApp::GetProgramDir() + "skins\\skin1\\skin.ini"));
  std::vector<std::string> men, women;
  app.ListSoundSets(men, women);
  EXPECT_THAT(men, testing::ElementsAre("00"));
  EXPECT_THAT(women, testing::ElementsAre("10"));
}

// A stand-alone round on the made assets, entered at 1024 x 768 on a fake clock.
struct MadeRound {
  MadeRound() { hooks.visible = true; }
  MadeRound(const MadeRound&) = delete;
  MadeRound& operator=(const MadeRound&) = delete;
  ~MadeRound() {
    host.OnDestroy();
    ResetEngineClock();
  }
  void Enter(const RoundParameters& params) {
    game.PlayStandalone(rules, 77, params);
    ClearMissedLookups();
    scene.SetScreenSize(1920, 1080);
    ASSERT_EQ(host.AttachGame(&scene), 1);
    host.SetAutoStart(1);
    host.OnSize(1024, 768);
    host.OnInitialUpdate();
    host.OnGameEntered();
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 5) {
      clock->Advance(5);
      queue.RunOnce();
    }
  }
  void PressDown() {
    host.OnKey(KeyAction::kDown, 0x28, 1, 0);
    host.OnKey(KeyAction::kUp, 0x28, 1, 0);
  }

  bool made = (Made(), ResetEngineClock(), true);
  platform::ScopedFakeClock clock{100000};
  RecordingAppHooks hooks;
  platform::ThreadQueue queue;
  RecordingWindow window;
  RecordingClient client;
  TableStateRecord state{};
  GameScene scene{state};
  HookGame game{scene, client};
  HookGameRules rules;
  GameTableHost host{window};
};

TEST(AssetUse, AStandAloneRoundFindsEveryResourceItPlaysWith) {
  MadeRound round;
  RoundParameters params;
  params.baseScoreArgument = 10;
  round.window.cursorInside = true;
  round.Enter(params);
  round.Run(200);
  round.scene.World().PostMessage(kEvReadyButton, MessageData{});
  round.Run(200);
  ASSERT_TRUE(round.scene.IsRoundRunning());
  // The intro, then shots (Down arrow) every few seconds until the time is up and the result box shows.
  for (int t = 0; t < 420000 && round.scene.IsRoundRunning(); t += 2500) {
    round.PressDown();
    round.Run(t == 10000 ? 1200 : 2500);
    if (t == 10000) {
      SaveFrame(round.scene, "assets_round_play");
      round.Run(1300);
    }
  }
  EXPECT_FALSE(round.scene.IsRoundRunning());
  round.Run(4000);
  SaveFrame(round.scene, "assets_round_result");
  EXPECT_THAT(MissedInUtf8(), testing::IsEmpty());
  EXPECT_THAT(round.hooks.exits, testing::IsEmpty());
}

// Each seated miner's winch drum, as the made picture draws it, is where the
// seat's rope starts, in every pose the round shows.
TEST(AssetUse, TheRopeStartsAtTheSeatedMinersWinchDrum) {
  MadeRound round;
  round.Enter(RoundParameters{});
  auto expectDrumAtRope = [&](const char* pose) {
    const MinerSeat* seat = round.game.Seats().Seat(0);
    ASSERT_NE(seat, nullptr);
    const Entity* miner = seat->Character();
    ASSERT_NE(miner, nullptr);
    const HookPoint origin = seat->Hook()->Origin();
    const int drumX = miner->GetX() - miner->GetWidth() / 2 + int(kMinerDrumX);
    const int drumY = miner->GetY() - miner->GetHeight() / 2 + int(kMinerDrumY);
    EXPECT_NEAR(drumX, round.scene.Offset().x + origin.x, 1) << pose;
    EXPECT_NEAR(drumY, round.scene.Offset().y + origin.y, 1) << pose;
  };
  round.Run(200);
  expectDrumAtRope("ready");
  round.scene.World().PostMessage(kEvReadyButton, MessageData{});
  round.Run(6000);
  expectDrumAtRope("breathing");
  round.host.OnKey(KeyAction::kDown, 0x28, 1, 0);
  round.Run(300);
  expectDrumAtRope("firing");
  SaveFrame(round.scene, "assets_rope_at_drum");
}

// The play area's frame leaves the seats' names readable: the made frame's
// top rail ends above the first row a name label draws.
TEST(AssetUse, TheSeatsNameStandsBelowTheFramesTopRail) {
  MadeRound round;
  round.Enter(RoundParameters{});
  round.Run(200);
  const MinerSeat* seat = round.game.Seats().Seat(0);
  ASSERT_NE(seat, nullptr);
  Entity* label = seat->Label();
  ASSERT_NE(label, nullptr);
  const QRect name = InkOf(round.scene, *label);
  ASSERT_FALSE(name.isEmpty()) << "the own seat's label shows its name";
  const EngineImage* frame = GetResourceManager().GetImageByName("Gui游戏边框");
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->BytesPerPixel(), 4);
  // The rail's depth in the name's columns, read from the frame's alpha.
  const PlayAreaOffset offset = round.scene.Offset();
  int rail = 0;
  for (int x = name.left(); x <= name.right(); ++x) {
    int y = 0;
    while (y < frame->height && frame->pixels[(size_t(y) * frame->width + (x - offset.x)) * 4 + 3] != 0) ++y;
    rail = std::max(rail, y);
  }
  EXPECT_GT(rail, 0);
  EXPECT_GE(name.top(), offset.y + rail) << "the name's first row over the rail";
}

// The miner stands where his seat lays its signs out for him: his helmet's
// middle is the column of the ice block that a frozen seat puts over him,
// under his name and his arrow.
TEST(AssetUse, TheSeatedMinerStandsUnderHisNameInHisIceBlock) {
  MadeRound round;
  round.Enter(RoundParameters{});
  round.Run(200);
  round.scene.World().PostMessage(kEvReadyButton, MessageData{});
  round.Run(6000);  // breathing, the hands low
  MinerSeat* seat = round.game.Seats().Seat(0);
  ASSERT_NE(seat, nullptr);
  Entity* miner = seat->Character();
  ASSERT_NE(miner, nullptr);
  // The helmet: the top 14 rows of what the miner draws.
  const QRect helmet = InkOf(round.scene, *miner, 14);
  ASSERT_FALSE(helmet.isEmpty());
  const double middle = helmet.left() + (helmet.width() - 1) / 2.0;
  seat->SetFrozen();
  const Entity* ice = seat->FrozenPicture();
  ASSERT_NE(ice, nullptr);
  EXPECT_NEAR(middle, ice->GetX(), 1.5) << "the helmet's middle against the ice block's";
  EXPECT_NEAR(middle, seat->Anchor()->GetX(), 4) << "the helmet's middle against the name's";
}

// The round clock's digits stand on the clock picture's panel, right of its
// clock face and inside the picture.
TEST(AssetUse, TheRoundClocksDigitsStandOnItsPanel) {
  MadeRound round;
  round.Enter(RoundParameters{});
  round.Run(200);
  round.scene.World().PostMessage(kEvReadyButton, MessageData{});
  round.Run(6000);
  NumberDisplay* clock = round.scene.RoundClock();
  ASSERT_NE(clock, nullptr);
  const Entity* anchor = clock->GetAnchor();
  const PictureRef plate = RegisteredPicture("Gui时钟");
  const Entity* picture = nullptr;
  for (unsigned i = 0; i < anchor->GetChildCount(); ++i) {
    const Entity* child = anchor->GetChild(i);
    if (child != nullptr && child->GetWidth() == plate.width && child->GetHeight() == plate.height) picture = child;
  }
  ASSERT_NE(picture, nullptr);
  int shown = 0;
  for (int i = 0; i < 3; ++i) {
    const Entity* digit = clock->GetDigit(i);
    if (digit == nullptr || !digit->IsVisible()) continue;
    ++shown;
    EXPECT_GE(digit->GetLeft(), picture->GetLeft() + kClockFaceWidth) << "digit " << i << " over the face";
    EXPECT_LE(digit->GetLeft() + digit->GetWidth(), picture->GetLeft() + picture->GetWidth()) << "digit " << i;
    EXPECT_GE(digit->GetTop(), picture->GetTop()) << "digit " << i;
    EXPECT_LE(digit->GetTop() + digit->GetHeight(), picture->GetTop() + picture->GetHeight()) << "digit " << i;
  }
  EXPECT_EQ(shown, 3) << "a round's seconds in three digits";
}

// The result box's restart button stands on the board's plain right part:
// no line of the table runs under it.
TEST(AssetUse, TheRestartButtonStandsClearOfTheResultTable) {
  MadeRound round;
  round.Enter(RoundParameters{});
  round.Run(200);
  round.scene.World().PostMessage(kEvShowResultBox, MessageData{});
  round.Run(3000);  // faded in
  ASSERT_NE(round.scene.RestartButton(), nullptr);
  Entity* face = round.scene.RestartButton()->GetPicture();
  ASSERT_NE(face, nullptr);
  const QRect button = InkOf(round.scene, *face);
  ASSERT_FALSE(button.isEmpty());
  face->Hide();
  face->Refresh();
  SaveFrame(round.scene, "assets_result_box_under_restart");
  const QImage under = Drawn(round.scene);
  // The board's fill changes from row to row only.
  for (int y = button.top(); y <= button.bottom(); ++y) {
    for (int x = button.left(); x <= button.right(); ++x) {
      ASSERT_EQ(under.pixel(x, y), under.pixel(button.left(), y)) << "something drawn under the button at " << x
                                                                   << "," << y;
    }
  }
}

// The ranking title is a tab left of the name plates, level with the middle
// one: it covers none of their names.
TEST(AssetUse, TheRankingTitleStandsLeftOfTheNamePlates) {
  MadeRound round;
  round.Enter(RoundParameters{});
  round.Run(200);
  const Entity* title = round.scene.RankingTitle();
  ASSERT_NE(title, nullptr);
  for (int chair = 0; chair < 3; ++chair) {
    const Entity* plate = round.scene.NamePlate(chair);
    ASSERT_NE(plate, nullptr);
    EXPECT_LE(title->GetLeft() + title->GetWidth(), plate->GetLeft()) << "over the plate of chair " << chair;
  }
}

TEST(AssetUse, AMissInTheGameCodeIsRecorded) {
  Made();
  ClearMissedLookups();
  EXPECT_EQ(RegisteredPicture("NoSuchPicture").pictureId, 0u);
  EXPECT_THAT(MissedLookups(), testing::ElementsAre("NoSuchPicture.imge"));
}

}  // namespace
