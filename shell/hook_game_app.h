#pragma once
// The game's one application object: the platform's client application
// with the game scene, the player's settings, the game's connection, its
// notification handler and the store of the server's table state. The main
// frame and the scene reach it through the hosts it implements. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "client/game_client_app.h"
#include "game/round_result.h"
#include "game/scene/game_scene.h"
#include "shell/game_info_store.h"
#include "shell/game_settings.h"
#include "shell/hook_game_client.h"
#include "shell/hook_game_connection.h"
#include "shell/hook_game_notify_handler.h"

class ChatTextSink;
class SkinService;
class SoundPlayer;

class HookGameApp : public GameClientApp, public HookGameConnectionHost, public HookGameNotifyHost {
 public:
  static constexpr char kGameCode[] = "mkvt";
  static constexpr int32_t kDefaultServerPort = 21327;
  // The own user at a stand-alone table, at chair 0.
  static constexpr int32_t kStandaloneUserId = 1;

  // `standalone`: the game plays alone on its local rules, without lobby and server.
  explicit HookGameApp(bool standalone, int screenHeight = 0);
  ~HookGameApp() override;

  // The settings are read first; a refused start still writes them back in ExitInstance.
  bool InitInstance(std::string_view commandLine, ClientStartupServices& services) override;
  int ExitInstance() override;

  // GameClientApp's members.
  TableNotifyHandler* GetNotifyHandler() override { return &notifyHandler_; }
  SkinService* GetSkinManager() override { return skin_; }
  GameConnection* GetConnection() override { return &connection_; }
  std::span<uint8_t> GetEnterAnswerBuffer() override { return store_.EnterAnswerArea(); }
  const TableStateRecord* GetStoredTableState() const override { return &store_.GetTableRecord(); }
  // Only while sound effects are on.
  void PlayGameSound(int soundId, int soundFlags) override;

  // The window side's skin manager (not owned), named before start-up.
  void SetSkinManager(SkinService* skin) { skin_ = skin; }
  // The main window's panes that hear the game (not owned; null while absent).
  void SetScoreBoard(ScoreBoardEvents* board) { scoreBoard_ = board; }
  // Where the settled round's results go in the player list.
  void SetPlayerResultsSink(std::function<void(const RoundResultRecord&)> sink) { playerResults_ = std::move(sink); }
  void SetGameChatView(ChatNotices* chat, ChatTextSink* text) {
    chat_ = chat;
    chatText_ = text;
  }
  void SetMainWindow(platform::TargetHandle window) { mainWindow_ = window; }
  // How the main window comes to the foreground, shown maximised.
  void SetMainWindowRaiser(std::function<void()> raise) { bringToFront_ = std::move(raise); }
  // The scene's sound player (not owned), once the game pane has made it.
  void SetSoundPlayer(SoundPlayer* player) { sound_ = player; }

  GameScene& Scene() { return scene_; }
  HookGame& Game() { return game_; }
  GameSettings& Settings() { return settings_; }
  GameInfoStore& Store() { return store_; }
  HookGameConnection& Connection() { return connection_; }
  const RoundResultRecord& RoundResultCopy() const { return roundResult_; }

  // The settings in force: effects muted or not; music started or stopped a
  // second later when it disagrees with the setting.
  void ApplyGameSettings();
  // Room option bit 3.
  bool HasGemSlotOption() const { return (GetRoomOptions() & 8) != 0; }
  // The table state's swing speed factor (tenths; 0 normal).
  int GetSwingSpeedFactor() const { return store_.GetTableRecord().SwingSpeedFactor; }

  // HookGameConnectionHost.
  void ResumeOrRelogin() override;
  // The table's state asked for again (once); on failure the player is told
  // and the window closes. True when the round may start or resume with it;
  // false too while another resync is under way.
  bool ResyncOrRelogin();
  // The own average the round's delay samples give.
  int32_t GetAverageNetworkDelayMs() const override { return scene_.DelayAverage(); }

  // HookGameNotifyHost.
  GameSceneEvents* GetGameScene() override { return &client_; }
  ScoreBoardEvents* GetScoreBoard() override { return scoreBoard_; }
  ChatNotices* GetGameChatView() override { return chat_; }
  bool GetRejectKanPaiAsk() const override { return settings_.RejectKanPaiAsk != 0; }
  void SetAdvertUrl(const std::string& url) override { advertUrl_ = url; }
  bool HasAdvertUrl() const override { return !advertUrl_.empty(); }
  void StoreRoundResult(std::span<const uint8_t> tableModelPart) override;
  void AppendChatText(const std::string& markup) override;
  void BringMainWindowToFront() override {
    if (bringToFront_) bringToFront_();
  }
  void ShowMessageBox(const std::string& text, uint32_t type, uint32_t seconds) override;
  void CloseMainWindow() override;

  const std::string& AdvertUrl() const { return advertUrl_; }
  void ShowRoundResultInPlayerList(const RoundResultRecord& result) {
    if (playerResults_) playerResults_(result);
  }

 private:
  SkinService* skin_ = nullptr;
  GameInfoStore store_;
  GameScene scene_{store_.GetTableRecord()};
  HookGameClient client_{*this};
  HookGame game_{scene_, client_};
  RoundResultRecord roundResult_{};
  GameSettings settings_;
  HookGameConnection connection_{*this, *this, store_};
  HookGameNotifyHandler notifyHandler_{*this, *this, store_};
  std::function<void(const RoundResultRecord&)> playerResults_;
  std::function<void()> bringToFront_;
  ScoreBoardEvents* scoreBoard_ = nullptr;
  ChatNotices* chat_ = nullptr;
  ChatTextSink* chatText_ = nullptr;
  SoundPlayer* sound_ = nullptr;
  platform::TargetHandle mainWindow_ = 0;
  std::string advertUrl_;
  bool resuming_ = false;
  // Music follows the setting a second after a change.
  class MusicSwitch;
  std::unique_ptr<MusicSwitch> musicSwitch_;
  int32_t appliedMusic_ = -1;
};
