/*
 * Keeps what the lobby and the server say about the table and its people, and takes the client
 * from its command line to exit. Start-up has a fixed order: the command line fills line_, which
 * the lobby link and the connection then use, and the communication thread runs before
 * ConnectServer so that status texts have a receiver. Later, TakeEnterData and TakeTableInfo
 * replace the stored records, and the queries by user id or chair read them. The thread, lobby
 * link, boxes and portrait lists may be missing; calls that need them then do nothing or return a
 * fallback.
 */
#include "client/game_client_app.h"

#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <utility>

#include "client/client_startup_services.h"
#include "client/comm_thread.h"
#include "client/comm_thread_control.h"
#include "client/game_connection.h"
#include "client/game_frame.h"
#include "client/lobby_cipher.h"
#include "client/lobby_link.h"
#include "client/lobby_paths.h"
#include "client/portrait_image_lists.h"
#include "client/skin_service.h"
#include "client/table_frame.h"
#include "client/table_notify_handler.h"
#include "client/text_helpers.h"
#include "client/web_url.h"
#include "game/game_log.h"
#include "game/table_state.h"
#include "net/byte_order.h"
#include "net/net_log.h"
#include "platform/blocking_wait.h"
#include "platform/desktop.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/messaging.h"
#include "platform/path.h"
#include "platform/text.h"

extern char** environ;

namespace {

// Starts the program with its arguments, without a shell.
bool SpawnProgram(const std::string& program, const std::vector<std::string>& args) {
  // posix_spawn takes an array of char pointers closed by a null one. The pointers refer to the
  // caller's strings, which outlive the call.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Zero means the child process was created; it says nothing about how the program then fares.
  return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

constexpr char kLobbyIniName[] = "RuzaDeru";
constexpr size_t kIniPathBuffer = 260;
constexpr uint32_t kFailedConnectPauseMs = 3000;
// The game ini's section for the client's own settings.
constexpr char kClientSection[] = "CLIENT";
constexpr char kDefaultSiteAddress[] = "http://localhost/";

// The table-info notice: +4 table, +8 player count, +12 the user id of each
// chair, from +64 the players' wire records.
constexpr size_t kNoticeTableNo = 4;
constexpr size_t kNoticeCount = 8;
constexpr size_t kNoticeChairUsers = 12;
constexpr size_t kNoticeRecords = 64;

}  // namespace

GameClientApp::GameClientApp(std::string gameCode, int32_t defaultServerPort,
                             int32_t clientVersionMajor, int32_t clientVersionMinor,
                             int screenHeight)
    : smallScreen_(screenHeight > 0 && screenHeight <= kSmallScreenHeight),
      clientVersionMajor_(clientVersionMajor),
      clientVersionMinor_(clientVersionMinor),
      defaultServerPort_(defaultServerPort),
      gameCode_(std::move(gameCode)) {
  // -1 stands for none, since 0 is a valid chair. ParseCommandLine later replaces the whole of
  // line_.
  line_.tableNo = -1;
  line_.chair = -1;
}

// The communication thread hands answers into the sign requests: it ends first.
GameClientApp::~GameClientApp() { StopCommThread(); }

bool GameClientApp::InitInstance(std::string_view commandLine, ClientStartupServices& services) {
  LogInit(kClientLogName, kClientLogFlags);
  if (SkinService* skin = GetSkinManager()) skin->LoadSkin();
  if (!ParseCommandLine(commandLine, services)) return false;
  // A standalone client gets no link, so lobbyLink_ stays null and RequestSign, IsLobbyAlive and
  // the post methods take their no-lobby path.
  if (!standalone_) {
    const std::string key = platform::GetPrivateProfileString(kClientSection, "LobbyKey", "", 64, GetGameIniPath());
    lobbyLink_ = std::make_unique<LobbyLink>(line_.lobbyWindow, LobbyKeyFromSetting(key));
  }
  if (!StartCommThread(services)) return false;
  return ConnectServer();
}

int GameClientApp::ExitInstance() {
  if (SkinService* skin = GetSkinManager()) skin->UnloadSkin();
  // The destructor calls this again; by then commThread_ is null and the call returns at once.
  StopCommThread();
  return 0;
}

std::unique_ptr<CommThreadControl> GameClientApp::CreateCommThread() {
  if (!waitDialog_) return nullptr;
  return std::make_unique<CommThread>(*waitDialog_, signRequests_);
}

bool GameClientApp::StartCommThread(ClientStartupServices& services) {
  std::unique_ptr<CommThreadControl> thread = CreateCommThread();
  // commThread_ is set only after a successful start, so the other methods can take a non-null
  // pointer to mean a started thread.
  if (!thread || !thread->Start()) {
    services.ShowError("通讯线程创建失败。");
    return false;
  }
  commThread_ = std::move(thread);
  return true;
}

void GameClientApp::StopCommThread() {
  if (!commThread_) return;
  // Stopped before it is destroyed. The null pointer left behind turns later status texts into
  // no-ops.
  commThread_->Stop();
  commThread_.reset();
}

void GameClientApp::ShowStatusText(const std::string& text, bool show) {
  if (!commThread_) return;
  // A null payload is the request to hide the dialog. Otherwise the text travels with the message,
  // which owns it, because the other thread reads it after this call has returned.
  std::unique_ptr<CommStatusText> payload;
  if (show) payload = std::make_unique<CommStatusText>(text);
  platform::PostThreadMessage(commThread_->GetThreadId(), WM_COMM_STATUS, 0, 0, std::move(payload));
}

void GameClientApp::ShowStatusTextFor(const std::string& text, uint32_t seconds) {
  if (!commThread_) return;
  platform::PostThreadMessage(commThread_->GetThreadId(), WM_COMM_STATUS, seconds, 0,
                              std::make_unique<CommStatusText>(text));
}

void GameClientApp::CloseConnection() {
  if (GameConnection* connection = GetConnection()) connection->Disconnect();
}

void GameClientApp::LeaveTable() {
  // The request has to go out while the connection is still open, so CloseConnection comes last.
  if (GameConnection* connection = GetConnection()) connection->LeaveTable(line_.userId, line_.chair);
  if (TableNotifyHandler* handler = GetNotifyHandler())
    if (TableFrame* frame = handler->GetMainFrame()) frame->GetTableView().OnTableReset();
  CloseConnection();
}

void GameClientApp::PauseAfterFailedConnect() { platform::BlockingWait(kFailedConnectPauseMs); }

bool GameClientApp::ConnectServer() {
  if (standalone_) return true;
  ShowStatusText("正在连接游戏服务器......");
  GameConnection* connection = GetConnection();
  // The text shown if connecting fails. This default serves for a missing connection or an
  // unreachable server; a proxy failure puts its own text in its place, and CheckVersion is handed
  // it as well.
  std::string text = "无法连接游戏服务器，请稍后再试。";
  if (connection != nullptr) {
    // Proxy, codec and notify thread are set before ConnectToServer, so they are in place when the
    // connection is made.
    connection->LoadProxySettings(GetLobbyIniPath());
    connection->SetupCodec();
    connection->SetNotifyThread(commThread_ ? commThread_->GetThreadId() : 0);
    bool proxyFailed = false;
    if (connection->ConnectToServer("", line_.serverHost, line_.serverPort, proxyFailed)) {
      if (connection->CheckVersion(text, requiredServerMajor_, requiredServerMinor_)) {
        ShowStatusText("", false);
        return true;
      }
    } else if (proxyFailed) {
      text = platform::Format("无法连接代理服务器【%s】，请检查设置是否正确。",
                              connection->GetProxyHost().c_str());
    }
  }
  // Every failure ends here. The pause leaves time to read the text before false ends the
  // start-up, and the lobby gets 0 because no main window exists yet.
  ShowStatusText(text);
  PauseAfterFailedConnect();
  NotifyLobbyExit(0);
  return false;
}

void GameClientApp::NotifyLobbyExit(platform::TargetHandle mainWindow) {
  // The window is tested at each call, since the lobby may have been closed after the client
  // started.
  if (standalone_ || !lobbyLink_ || !lobbyLink_->IsLobbyWindow()) return;
  LobbyExitNotice notice;
  notice.MainWindow = static_cast<int32_t>(mainWindow);
  notice.UserId = line_.userId;
  notice.TableNo = line_.tableNo;
  notice.Chair = line_.chair;
  notice.ServerVersionMajor = requiredServerMajor_;
  notice.LookerOn = line_.lookerOn;
  notice.GameRunning = gameRunning_ ? 1 : 0;
  notice.GameId = line_.gameId;
  notice.ServerVersionMinor = requiredServerMinor_;
  lobbyLink_->SendExitNotice(notice);
}

bool GameClientApp::PostLobbyNotify(platform::TargetHandle mainWindow, uint32_t word) {
  return lobbyLink_ && lobbyLink_->PostNotify(mainWindow, word);
}

bool GameClientApp::PostLobbyUserInfo(platform::TargetHandle mainWindow, int32_t userId) {
  return lobbyLink_ && lobbyLink_->PostUserInfo(mainWindow, userId);
}

bool GameClientApp::TakeTableInfo(std::span<const uint8_t> notice) {
  // The fixed part must be complete before the count at +8 can be read.
  if (notice.size() < kNoticeRecords) return false;
  const int32_t count = LoadLEInt32(notice.data() + kNoticeCount);
  // The count is bounded before it is multiplied, and both tests come before the first member is
  // written. With 3 players the notice needs 64 bytes plus three wire records.
  if (count < 0 || count > kPlayerSlots ||
      notice.size() < kNoticeRecords + sizeof(PlayerWireRecord) * static_cast<size_t>(count)) {
    GameLog("Table info refused: %d players in %zu bytes", count, notice.size());
    return false;
  }
  // The own chair is the position of the own user id. If the id is not listed, line_.chair keeps
  // its value. Eight ids of 4 bytes from +12 end at +44, inside the fixed part already checked.
  for (int32_t chair = 0; chair < count; ++chair) {
    if (LoadLEInt32(notice.data() + kNoticeChairUsers + 4 * chair) == line_.userId) {
      line_.chair = chair;
      break;
    }
  }
  line_.tableNo = LoadLEInt32(notice.data() + kNoticeTableNo);
  table_.TableNo = line_.tableNo;
  table_.PlayerCount = count;
  // All slots are cleared first, so nobody from a fuller table remains above the new count. The
  // lookers-on are left alone.
  players_.fill(PlayerRecord{});
  for (int32_t i = 0; i < count; ++i) {
    PlayerWireRecord wire;
    // The size check above already covers this record.
    ReadRecord(notice.subspan(kNoticeRecords + sizeof(PlayerWireRecord) * i), wire);
    // The level name comes from the list of the last enter data; an index not in it gives an empty
    // name.
    PlayerRecordFromWire(players_[i], wire, GetLevelName(wire.LevelIndex));
  }
  return true;
}

bool GameClientApp::RegisterGameWindow(platform::TargetHandle mainWindow) {
  // Kept whatever the registration below returns, because OpenUrl posts to this window.
  mainWindow_ = mainWindow;
  if (commThread_) platform::PostThreadMessage(commThread_->GetThreadId(), WM_COMM_SETWND, mainWindow);
  if (standalone_) return true;
  return lobbyLink_ && lobbyLink_->IsLobbyWindow() && lobbyLink_->Register(mainWindow, line_.tableNo);
}

void GameClientApp::ListSoundSets(std::vector<std::string>& first, std::vector<std::string>& second) const {
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened gives an empty range instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(
           platform::ToNativePath(GetProgramDir() + "Sound\\").str(), error)) {
    if (!entry.is_directory(error)) continue;
    const std::string name = platform::Utf8ToGbk(entry.path().filename().string());
    if (name.starts_with('0')) first.push_back(name);
    else if (name.starts_with('1')) second.push_back(name);
  }
}

std::string GameClientApp::RequestSign() {
  // Both are needed: the link carries the request, and the answer comes back by way of the
  // communication thread.
  if (!lobbyLink_ || !commThread_) return {};
  return signRequests_.Request(*lobbyLink_, commThread_->GetWaitWindow(), line_.userId);
}

void GameClientApp::LoadPortrait(int32_t portraitId) {
  if (portraitLists_ == nullptr || portraitIndex_.contains(portraitId)) return;
  const std::string file = platform::Format("%s%d_0.bmp", GetPortraitDir().c_str(), portraitId);
  // Stays -1 when the file is missing and goes negative when the bitmap is not added, so one test
  // below leads to the default icon.
  int index = -1;
  if (std::filesystem::exists(platform::ToNativePath(file).str()))
    index = portraitLists_->AddLargeBitmap(file, PortraitImageLists::kMaskColor);
  if (index < 0) index = portraitLists_->AddLargeDefaultIcon();
  // Run once per new large image, which keeps a portrait's index the same in both lists.
  portraitLists_->AddSmallFromLarge(index);
  // The default icon's index is stored too, so a portrait file that turns up later is not tried
  // again in this run.
  portraitIndex_[portraitId] = index;
}

void GameClientApp::LoadPlayerPortraits() {
  for (const PlayerRecord& player : players_)
    if (player.UserId != 0) LoadPortrait(player.PortraitId);
}

int GameClientApp::GetPortraitImage(int32_t portraitId) const {
  auto it = portraitIndex_.find(portraitId);
  return it != portraitIndex_.end() ? it->second : -1;
}

bool GameClientApp::ParseCommandLine(std::string_view commandLine, ClientStartupServices& services) {
  // Returns before line_ is touched, which keeps the user that SeatStandaloneUser put there.
  if (standalone_) return true;
  std::optional<LobbyCommandLine> line = ParseLobbyCommandLine(commandLine);
  if (!line) {
    // The result is false whatever the user answers: this run ends, and the game has to be started
    // again from the lobby.
    if (services.AskYesNo("该程序必须从游戏大厅中启动,是否启动游戏大厅？")) StartLobby();
    return false;
  }
  line_ = std::move(*line);
  // Port 0 means the lobby named none, so the game's own default is used.
  if (line_.serverPort == 0) line_.serverPort = defaultServerPort_;
  // The option queries read room_, not line_. These copies serve until TakeEnterData replaces
  // room_ as a whole.
  room_.RoomOptions = line_.roomOptions;
  room_.TableOptions = line_.tableOptions;
  room_.Word308 = line_.word308;
  return true;
}

int GameClientApp::MessageBoxCountdown(CountdownBoxSettings& settings) {
  return boxes_ ? boxes_->MessageBoxCountdown(settings) : kBoxCancel;
}

void GameClientApp::ShowNotice(const CountdownBoxSettings& settings) {
  if (boxes_) boxes_->ShowNotice(settings);
}

void GameClientApp::OpenUrl(const std::string& url, bool sign) {
  // Shows the address as the caller gave it, shortened; the signed one is passed only to the
  // desktop.
  ShowStatusTextFor(platform::Format("正在打开%s...", std::string(platform::GbkCut(url, 32)).c_str()), 15);
  const std::string target = AddSignToUrl(url, sign);
  platform::Desktop* desktop = platform::GetDesktop();
  if (!desktop || !desktop->OpenUrl(target)) GameLog("Address not opened");
  // Posted whether or not the address opened, so the message tells the window that the attempt is
  // over, not that it succeeded.
  if (mainWindow_) platform::PostMessage(mainWindow_, UM_URL_OPENED);
}

std::string GameClientApp::AddSignToUrl(const std::string& url, bool sign) {
  // The sign proves who the user is: only the platform's own pages get it.
  if (!sign || !IsPlatformSiteUrl(url, GetSiteAddress())) return url;
  // The sign is requested only after the host test, so other addresses cause no request to the
  // lobby.
  return AppendUrlQuery(url, SignQuery(line_.userId, RequestSign()));
}

bool GameClientApp::Relaunch() {
  // The fields are joined with '|', so a title such as "A|B" would be read as two fields and shift
  // those after it.
  for (const std::string* text : {&line_.serverHost, &line_.windowTitle}) {
    if (text->find_first_of("|\"") != std::string::npos) {
      GameLog("Not relaunched: a field holds '|' or '\"'");
      return false;
    }
  }
  // The options come from room_ because enter data or SetRoomOptions may have changed them since
  // the command line was read.
  const std::string line =
      FormatRelaunchCommandLine(line_, room_.RoomOptions, room_.TableOptions, room_.Word308);
  line_.lookerOn = 0;
  line_.relaunched = 1;
  // The whole line is one argument, and with no shell in between, spaces in the title do not split
  // it.
  return RelaunchWithArgs({line});
}

bool GameClientApp::RelaunchWithArgs(const std::vector<std::string>& args) {
  std::error_code error;
  // On Linux this link names the running executable, whatever the working directory or the name it
  // was started under.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return false;
  return SpawnProgram(self.string(), args);
}

bool GameClientApp::IsGameInProgress() const {
  const TableStateRecord* state = GetStoredTableState();
  // This is the server's view, from bit 0 of its last table state. gameRunning_ is a separate
  // flag, set through SetGameRunning and reported in the exit notice. With no stored state the
  // answer is false.
  return state != nullptr && (state->StatusFlags & 1) != 0;
}

bool GameClientApp::IsLobbyAlive() const { return lobbyLink_ && lobbyLink_->IsLobbyWindow(); }

bool GameClientApp::StartLobby() {
  const std::string exe = GetLobbyExePath();
  if (exe.empty()) return false;
  // A directory can also pass the X_OK test, which is why the path must be a regular file as well.
  const platform::NativePath path = platform::ToNativePath(exe);
  // The setting names the program itself: an absolute path to an executable file.
  if (path.str().empty() || path.str()[0] != '/' || !std::filesystem::is_regular_file(path.str()) ||
      access(path.c_str(), X_OK) != 0) {
    GameLog("Lobby program not started: not an executable file");
    return false;
  }
  return SpawnProgram(path.str(), {});
}

bool GameClientApp::TakeEnterData(const EnterData& data) {
  // Each enter data describes the whole table: nothing of an earlier one stays.
  room_ = data.room;
  table_ = data.table;
  players_.fill(PlayerRecord{});
  lookers_.fill(PlayerRecord{});
  levelNames_.clear();
  // The reader has checked every chair and both counts against the slots.
  for (const PlayerRecord& player : data.players) players_.at(player.Chair) = player;
  // Lookers-on fill the slots in list order. Their Chair is not the index here, as several may
  // watch the same one.
  for (size_t i = 0; i < data.lookers.size(); ++i) lookers_.at(i) = data.lookers[i];
  // The key is the position in the list, which is what GetLevelName is asked for.
  for (size_t i = 0; i < data.levelNames.size(); ++i) levelNames_[static_cast<int32_t>(i)] = data.levelNames[i];
  // The check comes after everything is stored, so false still leaves the new data in place. It
  // means the own user is absent or differs from the command line, for example chair 5 in the
  // record against 3 in line_.
  const PlayerRecord* own = FindUserRecord(line_.userId);
  return own != nullptr && own->LookerOn == line_.lookerOn && own->Chair == line_.chair;
}

const PlayerRecord* GameClientApp::FindUserRecord(int32_t userId) const {
  // A free slot holds user id 0, which is nobody.
  if (userId == 0) return nullptr;
  // Players come first, so a user found in both arrays is reported as a player. IsUserLookerOn
  // depends on this order.
  for (const PlayerRecord& r : players_)
    if (r.UserId == userId) return &r;
  for (const PlayerRecord& r : lookers_)
    if (r.UserId == userId) return &r;
  return nullptr;
}

PlayerRecord* GameClientApp::FindUserRecord(int32_t userId) {
  // as_const selects the const overload; without it this method would call itself endlessly.
  // Casting const away is valid because this object is not const.
  return const_cast<PlayerRecord*>(std::as_const(*this).FindUserRecord(userId));
}

bool GameClientApp::IsFriend(int32_t userId) const {
  const PlayerRecord* r = FindUserRecord(userId);
  return r != nullptr && r->FriendFlag != 0;
}

bool GameClientApp::IsUnwelcome(int32_t userId) const {
  const PlayerRecord* r = FindUserRecord(userId);
  return r != nullptr && r->UnwelcomeFlag != 0;
}

bool GameClientApp::IsKnown(int32_t userId) const {
  const PlayerRecord* r = FindUserRecord(userId);
  return r != nullptr && r->KnownUserFlag != 0;
}

bool GameClientApp::HasUserFlagBit12(int32_t userId) const {
  const PlayerRecord* r = FindUserRecord(userId);
  return r != nullptr && (r->Flags & PlayerRecord::kRedChat) != 0;
}

bool GameClientApp::IsUserLookerOn(int32_t userId) const {
  const PlayerRecord* r = FindUserRecord(userId);
  // The record's address tells the role: a pointer inside the lookers_ array is a looker-on,
  // anything else a player.
  return r != nullptr && r >= lookers_.data() && r < lookers_.data() + lookers_.size();
}

int32_t GameClientApp::GetUserPortraitId(int32_t userId) const {
  const PlayerRecord* r = FindUserRecord(userId);
  return r != nullptr ? r->PortraitId : 0;
}

int32_t GameClientApp::GetUserChair(int32_t userId) const {
  const PlayerRecord* r = FindUserRecord(userId);
  return r != nullptr ? r->Chair : -1;
}

std::string GameClientApp::GetUserName(int32_t userId) const {
  const PlayerRecord* r = FindUserRecord(userId);
  return r != nullptr ? std::string(RecordText(r->UserName)) : std::string();
}

std::string GameClientApp::DisplayName(const PlayerRecord& record) {
  const std::string_view name = RecordText(record.UserName);
  const std::string_view nick = RecordText(record.NickName);
  if (nick.empty()) return std::string(name);
  return std::string(name) + "[" + std::string(nick) + "]";
}

std::string GameClientApp::GetUserDisplayName(int32_t userId) const {
  const PlayerRecord* r = FindUserRecord(userId);
  return r != nullptr ? DisplayName(*r) : std::string();
}

std::string GameClientApp::GetPlayerName(int chair) const {
  // Indexing with [] does no check of its own, unlike PlayerSlot, which throws for a chair outside
  // the slots.
  if (chair < 0 || chair >= kPlayerSlots) return {};
  return std::string(RecordText(players_[chair].UserName));
}

std::string GameClientApp::GetPlayerDisplayName(int chair) const {
  if (chair < 0 || chair >= kPlayerSlots) return {};
  return DisplayName(players_[chair]);
}

std::string GameClientApp::GetLevelName(int32_t levelIndex) const {
  auto it = levelNames_.find(levelIndex);
  return it != levelNames_.end() ? it->second : std::string();
}

std::string GameClientApp::GetProgramDir() { return platform::ProgramDir(); }

std::string GameClientApp::GetGameIniPath() const { return GetProgramDir() + gameCode_ + ".ini"; }

std::string GameClientApp::GetSavedSkinPath() const {
  return platform::GetPrivateProfileString("SKIN", "Path", "", kIniPathBuffer, GetGameIniPath());
}

std::string GameClientApp::GetAdvertPageUrl() const {
  std::string url = platform::GetPrivateProfileString("ADVERT", "WWW3", "", kIniPathBuffer, GetGameIniPath());
  TrimSpaces(url);
  // Trimmed before the test, so a setting of spaces alone counts as not set.
  if (!url.empty()) return url;
  // With game id 7 the part after the room's base address is /advert/window/7/zq.htm.
  return platform::Format("%s/advert/window/%d/zq.htm", std::string(RecordText(room_.AdvertBaseUrl)).c_str(),
                          line_.gameId);
}

std::string GameClientApp::GetUserDatPath() const {
  // User id 42 gives users\42.dat under the lobby's folder.
  return platform::Format("%susers\\%d.dat", GetLobbyDir().c_str(), line_.userId);
}

std::string GameClientApp::GetLobbyIniPath() const { return GetLobbyDir() + kLobbyIniName + ".ini"; }

std::string GameClientApp::GetTempDir() const {
  const std::string dir = GetProgramDir() + "temp\\";
  // Asked for at each call, so a folder deleted while the client runs is made again.
  platform::MakeDirectories(dir);
  return dir;
}

std::string GameClientApp::GetSiteAddress() const {
  // AddSignToUrl compares against this address, so changing the setting also changes which pages
  // receive the sign.
  return platform::GetPrivateProfileString(kClientSection, "SiteAddress", kDefaultSiteAddress,
                                           kIniPathBuffer, GetGameIniPath());
}

std::string GameClientApp::GetSkinWebPageUrl() const {
  // No slash is added before "skin", so the site address must end with one.
  return platform::Format("%sskin/%s/", GetSiteAddress().c_str(), gameCode_.c_str());
}

std::string GameClientApp::GetPortraitDir() const { return GetLobbyDir() + "Share\\Image\\portrait\\"; }
