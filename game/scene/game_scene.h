#pragma once
// The hook game's scene on the game pane: sets up the pane, builds the
// field, result and HUD sprites, maps chairs to view positions, lays the
// 780 x 710 play area out in the viewport and dispatches its scene events
// by range. The round flow, the seats, the hook and the field objects plug
// in through SceneParts; the play requests go out through PlaySender.
// UI thread only.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/entity.h"
#include "engine/host/game_base.h"
#include "game/scene/play_area.h"
#include "game/scene/play_sender.h"
#include "game/scene/scene_parts.h"
#include "game/table_state.h"

class ImageButton;

// What the scene attaches to a parent goes where it goes, shows and hides,
// fades, reaches the screen and dies with it.
inline constexpr uint32_t kSceneAttach = kBindDestroy | kBindPosition | kBindVisible | kBindAlpha | kBindRefresh;
class NumberDisplay;
class SceneObjectQueue;
class SoundPlayer;
class TableClient;

// The game settings' two sound switches.
struct GameSoundSettings {
  bool music = true;
  bool effects = true;
};

class GameScene : public GameBase {
 public:
  static constexpr int kChairCount = 3;
  static constexpr int kFieldSpriteCount = 20;

  // The scene reads the application's table state record.
  explicit GameScene(TableStateRecord& state);
  ~GameScene() override;

  // ---- Set by the application before the pane is created. ----
  // The desktop's size: a small screen runs at the fixed play-area size.
  void SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
  void SetOwnChair(int chair) { ownChair_ = chair; }
  int GetOwnChair() const { return ownChair_; }
  void SetParts(const SceneParts& parts);
  const SceneParts& Parts() const { return parts_; }
  void SetSoundPlayer(SoundPlayer* player) { sound_ = player; }
  GameSoundSettings& SoundSettings() { return soundSettings_; }
  PlaySender& Sender() { return sender_; }
  // The client around the game: the screenshot's writer and its notice.
  void SetClient(TableClient* client) { client_ = client; }

  // ---- GameBase hooks. ----
  void OnInit() override;
  void OnScreenInit() override;
  void OnScreenReady() override;
  void OnLoopStart() override;
  void OnLoopStarted() override;
  // The round clock's timer; other ids are not the scene's.
  void OnTimer(uint32_t timerId) override;
  int OnSceneMessage(uint32_t code, MessageData& data, uint32_t target) override;
  void OnCleanup() override;
  void OnAutoStart() override;
  void OnResize(int width, int height) override;
  // The hover tip: 91 shows the text of a button's tip, 92 hides it.
  int OnShowTip(MessageData& data) override;
  int OnHideTip() override;
  // The developers' chat command: their picture fades in and out to a tune.
  void OnDeveloperCommand() override;

  // ---- Records. ----
  TableStateRecord& GetTableState() { return state_; }
  GameStateRecord& GetGameState() { return state_.Game; }
  // Null for a chair outside 0-2.
  SeatStateRecord* GetSeatState(int chair);
  bool IsRoundRunning() const { return (state_.StatusFlags & 1) != 0; }

  // ---- Chairs and view positions (the own chair is shown at 0). ----
  int ViewToChair(int position) const;
  int ChairToView(int chair) const;
  int PrevChairInView(int chair) const;
  int NextChairInView(int chair) const;
  int PrevChair(int chair) const;
  int NextChair(int chair) const;

  // ---- Layout. ----
  const PlayAreaOffset& Offset() const { return offset_; }
  // Recomputes the offset from the viewport and places everything again.
  void Layout();
  // Scene event 210013: the chairs ranked by score onto the name plates.
  void ShowRanking();
  // Redraws the chair's name plate with the player's name (GBK).
  void DrawSeatName(int chair, std::string name);
  // Background music: closed, then started while a round runs and the music
  // switch is on.
  void StartBackgroundMusic();
  // Scene event 210003.
  void ToggleMusic();
  // Scene event 210004: the frame as a JPEG in the program's "temp" folder.
  void SaveScreenshot();

  // The round's header in the chat, and every seat's name in its round colour.
  void ShowRoundHeader();

  // ---- Players and the waiting indicator. ----
  // Each seat refreshed from the table, then every name plate redrawn.
  void OnTableInfo();
  // The chair's plate (or, for -1, every plate) redrawn with its player's name.
  void RefreshSeatNames(int chair);
  // The chair's player left: its seat, ready mark, score and plate are cleared.
  void OnUserLeft(int chair);
  void ClearReadyMarks();
  int ReadyMark(int chair) const { return chair >= 0 && chair < kChairCount ? readyMarks_[chair] : 0; }
  void SetReadyMark(int chair, int mark) {
    if (chair >= 0 && chair < kChairCount) readyMarks_[chair] = mark;
  }
  // 0 hides it; 1 shows it with its dots restarting, stepping every 500 ms.
  void ShowWaiting(int show);
  // Scene event 210035.
  void StepWaiting();

  // ---- Game messages from the server, already checked: table messages go
  // to the round flow, play messages to the hook.
  void OnGameMessage(std::span<const uint8_t> notification);

  // A picture button posting `code`, with the program's press and hover
  // sounds; a tip text that is not blank shows on hover (commands 91, 92).
  ImageButton* CreateImageButton(const char* picture, uint32_t code, const std::string& tip, uint32_t drawFlags);

  // ---- Sprites, for the pieces that plug in. ----
  Entity* FieldSprite(int slot) const;
  Entity* NamePlate(int chair) const;
  Entity* RankingTitle() const { return Find(rankingTitle_); }
  Entity* ResultBox() const { return Find(resultBox_); }
  // The hero intro's saucer, flying in onto its base with the mode banner
  // riding on it; in play the boss is its slot's field sprite.
  Entity* IntroBoss() const { return Find(boss_); }
  Entity* BossBase() const { return Find(bossBase_); }
  Entity* TargetCanvas() const { return Find(targetCanvas_); }
  Entity* TimeCanvas() const { return Find(timeCanvas_); }
  Entity* WaitingPicture() const { return Find(waiting_); }
  Entity* TipBox() const { return Find(tipBox_); }
  // Scene event 210029's queue; null before the global initialisation.
  SceneObjectQueue* ObjectQueue() const { return objectQueue_; }
  ImageButton* StartButton() const { return startButton_; }
  NumberDisplay* RoundClock() const { return roundClock_; }
  NumberDisplay* ScoreDisplay(int chair) const {
    return chair >= 0 && chair < kChairCount ? scoreDisplays_[chair] : nullptr;
  }
  ImageButton* RestartButton() const { return restartButton_; }
  Entity* Lid(int i) const { return i >= 0 && i < 3 ? Find(lids_[i]) : nullptr; }
  Entity* Bomb() const { return Find(bomb_); }
  Entity* Banner() const { return Find(banner_); }
  Entity* SpareSprite() const { return Find(spare_); }
  Entity* Crown() const { return Find(crown_); }
  Entity* HitRatePanel() const { return Find(hitRatePanel_); }
  // Tries, hits and hit rate on the panel.
  NumberDisplay* HitRateDisplay(int i) const { return i >= 0 && i < 3 ? hitRateDisplays_[i] : nullptr; }
  Entity* OutcomePicture() const { return Find(outcome_); }
  Entity* DelayText() const { return Find(delayText_); }
  // The HUD's digits that paint numbers into canvases.
  NumberDisplay* HudDigits() const { return hudDigits_; }

  // ---- The round clock's one-second timer on the game pane's window. ----
  void StartRoundClockTimer();
  void KillRoundClockTimer();
  uint32_t RoundClockTimerId() const { return roundClockTimer_; }
  // The own average delay that every envelope carries.
  int DelayAverage() const { return delayAverage_; }
  void SetDelayAverage(int ms) { delayAverage_ = ms; }

 private:
  int OnControlEvent(uint32_t code, MessageData& data);
  int OnAnimationEvent(uint32_t code, MessageData& data);
  int OnPlayEvent(uint32_t code, MessageData& data);
  int OnSystemEvent(uint32_t code, MessageData& data);
  // An event whose piece is not plugged in yet.
  int Unhandled(uint32_t code) const;

  NumberDisplay* CreateNumberDisplay(const char* strip, int digits, int digitWidth, int digitHeight, int flags);
  void CreateRoundClock(int x, int y);
  void CreateScoreDisplay(int chair, Entity& plate);
  void CreateHitRateDisplays(Entity& panel);
  void CreateFieldAndResultSprites();
  void CreateNamePlates();
  void CreateTipBox();
  void CreateSeats();
  void CreateHud();
  void DrawBackground();
  void ClipPlayAreaSprites();
  void PlaceSeats();
  void DrawWaiting();
  // Scene event 210033: the round clock's reading in the chat, again a second later.
  void ShowClockInChat();
  Entity* Find(uint32_t id) const;
  // A picture entity on the screen layer, at z order `z` (0: the default),
  // from the registered picture of that name; null (with a log line) when
  // none is registered.
  Entity* CreatePicture(int layer, int z, const char* name);

  TableStateRecord& state_;
  SceneParts parts_;
  PlaySender sender_;
  SoundPlayer* sound_ = nullptr;
  TableClient* client_ = nullptr;
  GameSoundSettings soundSettings_;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  int ownChair_ = 0;
  PlayAreaOffset offset_;

  std::array<uint32_t, kFieldSpriteCount> field_{};
  std::array<uint32_t, 3> lids_{};
  std::array<uint32_t, kChairCount> namePlates_{};
  uint32_t boss_ = 0;
  uint32_t bossBase_ = 0;
  uint32_t banner_ = 0;
  uint32_t bomb_ = 0;
  uint32_t spare_ = 0;
  uint32_t resultBox_ = 0;
  uint32_t outcome_ = 0;
  uint32_t halo_ = 0;
  uint32_t rankingTitle_ = 0;
  uint32_t targetCanvas_ = 0;
  uint32_t timeCanvas_ = 0;
  uint32_t hitRatePanel_ = 0;
  uint32_t crown_ = 0;
  uint32_t tipBox_ = 0;
  ImageButton* startButton_ = nullptr;    // owned by the world
  ImageButton* restartButton_ = nullptr;
  NumberDisplay* roundClock_ = nullptr;  // owned by the world
  std::array<NumberDisplay*, kChairCount> scoreDisplays_{};
  std::array<NumberDisplay*, 3> hitRateDisplays_{};
  NumberDisplay* hudDigits_ = nullptr;
  SceneObjectQueue* objectQueue_ = nullptr;  // owned by the world
  uint32_t delayText_ = 0;
  int delayAverage_ = 0;
  uint32_t waiting_ = 0;
  uint32_t roundClockTimer_ = 0;
  int swingDirection_ = 1;  // scene event 210007
  std::array<int, kChairCount> readyMarks_{};
  bool waitingShown_ = false;
  int waitingDots_ = 0;
};
