#pragma once
// The application base every game client of the platform derives from: the
// lobby's data about the room, the table, the players and the lookers-on,
// the answers to everyone's questions about them, and the client's start-up
// and shut-down order. The game's subclass supplies the members the base
// only names (connection, notify handler, skin, enter-answer buffer).
// Everything here runs on the UI thread.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/comm_thread_control.h"
#include "client/countdown_box.h"
#include "client/enter_data.h"
#include "client/lobby_command_line.h"
#include "client/lobby_records.h"
#include "client/sign_requests.h"
#include "platform/message.h"

class ClientStartupServices;
class GameConnection;
class LobbyLink;
class PortraitImageLists;
class SkinService;
class TableNotifyHandler;
class WaitDialogSink;
struct TableStateRecord;

// The log's base name and flag word for the client.
constexpr char kClientLogName[] = "Game";
constexpr uint32_t kClientLogFlags = 0xA001D;

class GameClientApp {
 public:
  static constexpr int kPlayerSlots = 8;
  static constexpr int kLookerSlots = 64;
  // At most this many pixels high counts as a small screen.
  static constexpr int kSmallScreenHeight = 600;

  // `screenHeight`: the screen's height in pixels, 0 when not known.
  GameClientApp(std::string gameCode, int32_t defaultServerPort, int32_t clientVersionMajor,
                int32_t clientVersionMinor, int screenHeight = 0);
  virtual ~GameClientApp();
  GameClientApp(const GameClientApp&) = delete;
  GameClientApp& operator=(const GameClientApp&) = delete;

  // The members the game's subclass supplies; the base has none of them.
  virtual TableNotifyHandler* GetNotifyHandler() { return nullptr; }
  virtual SkinService* GetSkinManager() { return nullptr; }
  virtual GameConnection* GetConnection() { return nullptr; }
  virtual int32_t GetEnterOption() { return 0; }
  // Where the enter and resync answers are kept; empty in the base.
  virtual std::span<uint8_t> GetEnterAnswerBuffer() { return {}; }
  // The table state the server sent last; none in the base.
  virtual const TableStateRecord* GetStoredTableState() const { return nullptr; }
  // The base plays nothing; the game plays its program sounds.
  virtual void PlayGameSound(int /*soundId*/, int /*soundFlags*/) {}

  // Start-up: the log, the skin, the lobby's command line, the lobby link,
  // the communication thread, then the connection and its version check.
  // False ends the program before it has a window.
  virtual bool InitInstance(std::string_view commandLine, ClientStartupServices& services);
  // Unloads the skin, then stops the communication thread; the connection
  // stays open.
  virtual int ExitInstance();

  // False, after a box, when the thread cannot be started.
  bool StartCommThread(ClientStartupServices& services);
  // Nothing when no thread runs, so a second call does nothing.
  void StopCommThread();
  // True when connected and the server's version is the client's.
  bool ConnectServer();
  // The wait dialog's text; `show` false hides the dialog.
  void ShowStatusText(const std::string& text, bool show = true);
  void ShowStatusTextFor(const std::string& text, uint32_t seconds);
  void CloseConnection();
  // Leaves the table for good: the leave request (not awaited), the table
  // view reset, the connection closed.
  void LeaveTable();
  // The exit notice to the lobby; `mainWindow` 0 before there is one.
  void NotifyLobbyExit(platform::TargetHandle mainWindow);
  // UM_LOBBY_NOTIFY with the server's word; false without a lobby.
  bool PostLobbyNotify(platform::TargetHandle mainWindow, uint32_t word);
  // UM_LOBBY_USER_INFO: the lobby answers with the user's details; false without a lobby.
  bool PostLobbyUserInfo(platform::TargetHandle mainWindow, int32_t userId);
  // The lobby's sign for the own user; empty without the lobby or without an
  // answer in time.
  std::string RequestSign();
  // The main window's boxes (not owned), named by the window side.
  void SetBoxes(ClientBoxes* boxes) { boxes_ = boxes; }
  // Over the main window; Cancel without one. The seconds left are written back.
  int MessageBoxCountdown(CountdownBoxSettings& settings);
  // Modeless over the main window; it closes the main window when it goes.
  // Nothing without a main window.
  void ShowNotice(const CountdownBoxSettings& settings);
  // Opens the address in the user's browser, signed when asked, with a
  // status text while it starts; the main window hears UM_URL_OPENED.
  void OpenUrl(const std::string& url, bool sign);
  // With `sign`, the lobby's sign for the own user joined to the query, but
  // only for an address on the platform site's own host; else unchanged.
  std::string AddSignToUrl(const std::string& url, bool sign);
  // Starts a second copy of the program with the current fields (looker-on
  // 0, relaunched 1); false, nothing started, when a text of the fields
  // holds '|' or '"', which would change the fields.
  bool Relaunch();
  // Starts a second copy of the program with these arguments.
  bool RelaunchWithArgs(const std::vector<std::string>& args);
  // Where the wait dialog hands the lobby's sign answers in.
  SignRequests& GetSignRequests() { return signRequests_; }
  bool IsGameRunning() const { return gameRunning_; }
  // Whether a round runs at the table: the stored table state's round bit.
  bool IsGameInProgress() const;
  // Whether the lobby of the command line is still there.
  bool IsLobbyAlive() const;
  void SetGameRunning(bool running) { gameRunning_ = running; }

  // The lobby's command line, split into the fields above; false (with the
  // offer to start the lobby) when it has fewer than nine fields. Standalone:
  // true at once.
  bool ParseCommandLine(std::string_view commandLine, ClientStartupServices& services);
  // Starts the lobby program named in the lobby's machine-wide ini file.
  virtual bool StartLobby();
  // The server's table info (NTF_TABLE_INFO): the table, its player count,
  // the own chair and the player records anew. Refused (false, nothing
  // changed) when the count is outside 0-8 or the data is shorter than its
  // records.
  bool TakeTableInfo(std::span<const uint8_t> notice);
  // Names the main window to the communication thread and, unless
  // standalone, registers it with the lobby.
  bool RegisterGameWindow(platform::TargetHandle mainWindow);
  // The sub-folders of "Sound\" whose names begin with '0' go to the first
  // list, with '1' to the second (GBK names, in the order listed).
  void ListSoundSets(std::vector<std::string>& first, std::vector<std::string>& second) const;

  // The wait dialog the communication thread drives (not owned), named by the
  // window side before start-up.
  void SetWaitDialog(WaitDialogSink* dialog) { waitDialog_ = dialog; }

  // The window side's portrait lists (not owned); none until it installs them.
  void SetPortraitImageLists(PortraitImageLists* lists) { portraitLists_ = lists; }
  // Loads a portrait once: the file of the lobby's portrait folder, else the
  // default icon; later calls for the same id do nothing.
  void LoadPortrait(int32_t portraitId);
  // The portrait of every seated player.
  void LoadPlayerPortraits();
  // The portrait's index in both lists, -1 when not loaded.
  int GetPortraitImage(int32_t portraitId) const;

  // The lobby's enter data replaces room, table and records; true when the
  // own record agrees with the command line's chair and looker-on flag.
  bool TakeEnterData(const EnterData& data);

  bool IsSmallScreen() const { return smallScreen_; }
  bool IsStandalone() const { return standalone_; }
  int32_t GetClientVersionMajor() const { return clientVersionMajor_; }
  int32_t GetClientVersionMinor() const { return clientVersionMinor_; }
  const std::string& GetGameCode() const { return gameCode_; }
  int32_t GetGameId() const { return line_.gameId; }
  const std::string& GetServerHost() const { return line_.serverHost; }
  int32_t GetRoomId() const { return line_.roomId; }
  uint32_t GetLobbyWindow() const { return line_.lobbyWindow; }
  int32_t GetUserId() const { return line_.userId; }
  int32_t GetTableNo() const { return line_.tableNo; }
  int32_t GetChairNo() const { return line_.chair; }
  bool IsLookerOn() const { return line_.lookerOn != 0; }
  bool IsRelaunched() const { return line_.relaunched != 0; }
  const std::string& GetWindowTitle() const { return line_.windowTitle; }
  int32_t GetServerPort() const { return line_.serverPort; }
  int32_t GetRoomOptions() const { return room_.RoomOptions; }
  void SetRoomOptions(int32_t options) { room_.RoomOptions = options; }
  int32_t GetTableOptions() const { return room_.TableOptions; }
  int32_t GetEnterParam() const { return room_.EnterParam; }
  int32_t GetEnterDataId() const { return room_.EnterDataId; }
  std::string GetAreaName() const { return std::string(RecordText(room_.AreaName)); }
  std::string GetRoomName() const { return std::string(RecordText(room_.RoomName)); }
  std::string GetNotifyBaseUrl() const { return std::string(RecordText(room_.NotifyBaseUrl)); }
  bool IsResumedGame() const { return resumedGame_; }
  void SetResumedGame(bool resumed) { resumedGame_ = resumed; }
  int32_t GetRequiredServerMajor() const { return requiredServerMajor_; }
  int32_t GetRequiredServerMinor() const { return requiredServerMinor_; }

  bool IsExitRefusedDuringGame() const { return (room_.RoomOptions & RoomInfo::kNoExitDuringGame) != 0; }
  bool UseSilverFirstColumns() const { return (room_.RoomOptions & RoomInfo::kSilverFirstColumns) != 0; }
  bool IsRandomSeatRoom() const { return (room_.TableOptions & RoomInfo::kRandomSeats) != 0; }
  bool IsWaitForTableMode() const { return (room_.TableOptions & RoomInfo::kWaitForTable) != 0; }

  // By user id: the players first (chair order), then the lookers-on.
  const PlayerRecord* FindUserRecord(int32_t userId) const;
  PlayerRecord* FindUserRecord(int32_t userId);
  bool IsFriend(int32_t userId) const;
  bool IsUnwelcome(int32_t userId) const;
  bool IsKnown(int32_t userId) const;
  bool HasUserFlagBit12(int32_t userId) const;
  bool IsUserLookerOn(int32_t userId) const;
  int32_t GetUserPortraitId(int32_t userId) const;
  // For a looker-on the chair watched; -1 when unknown.
  int32_t GetUserChair(int32_t userId) const;
  std::string GetUserName(int32_t userId) const;
  // "name[nickname]", or the name alone when there is no nickname.
  std::string GetUserDisplayName(int32_t userId) const;
  // By chair (0-7), the players only; empty for a chair outside them.
  std::string GetPlayerName(int chair) const;
  std::string GetPlayerDisplayName(int chair) const;
  std::string GetLevelName(int32_t levelIndex) const;

  // The records themselves, for the lobby's and the server's updates. The
  // index must be within the slots.
  PlayerRecord& PlayerSlot(int chair) { return players_.at(chair); }
  PlayerRecord& LookerSlot(int index) { return lookers_.at(index); }
  const RoomInfo& Room() const { return room_; }
  TableInfo& Table() { return table_; }

  // Program paths (GBK, '\' separators).
  static std::string GetProgramDir();
  std::string GetGameIniPath() const;
  std::string GetSavedSkinPath() const;
  std::string GetAdvertPageUrl() const;
  std::string GetUserDatPath() const;
  std::string GetLobbyIniPath() const;
  std::string GetPortraitDir() const;
  // "temp\" in the program folder, created when missing.
  std::string GetTempDir() const;
  // The platform site address (an http URL ending in '/'): the game ini's
  // setting, else the default.
  std::string GetSiteAddress() const;
  std::string GetSkinWebPageUrl() const;

 protected:
  // The communication thread over the wait dialog the window side named;
  // none without one, so start-up fails then.
  virtual std::unique_ptr<CommThreadControl> CreateCommThread();
  // Waits on the UI thread (tests shorten it).
  virtual void PauseAfterFailedConnect();

  // Only a standalone build of the game sets it, in its constructor.
  void SetStandalone() { standalone_ = true; }
  // Without a lobby the own user is this record, seated at its chair.
  void SeatStandaloneUser(const PlayerRecord& record) {
    line_.userId = record.UserId;
    line_.chair = record.Chair;
    players_.at(record.Chair) = record;
  }
  void SetRequiredServerVersion(int32_t major, int32_t minor) {
    requiredServerMajor_ = major;
    requiredServerMinor_ = minor;
  }

 private:
  static std::string DisplayName(const PlayerRecord& record);

  bool smallScreen_ = false;
  bool standalone_ = false;
  int32_t requiredServerMajor_ = 0;
  int32_t requiredServerMinor_ = 0;
  const int32_t clientVersionMajor_;
  const int32_t clientVersionMinor_;
  const int32_t defaultServerPort_;
  const std::string gameCode_;
  bool resumedGame_ = false;
  bool gameRunning_ = false;
  std::unique_ptr<CommThreadControl> commThread_;
  platform::TargetHandle mainWindow_ = 0;
  WaitDialogSink* waitDialog_ = nullptr;
  ClientBoxes* boxes_ = nullptr;
  std::unique_ptr<LobbyLink> lobbyLink_;
  // Kept until exit, so that a late answer still finds its request.
  SignRequests signRequests_;
  LobbyCommandLine line_;
  RoomInfo room_;
  TableInfo table_;
  std::array<PlayerRecord, kPlayerSlots> players_{};
  std::array<PlayerRecord, kLookerSlots> lookers_{};
  std::map<int32_t, std::string> levelNames_;
  PortraitImageLists* portraitLists_ = nullptr;
  std::map<int32_t, int> portraitIndex_;
};
