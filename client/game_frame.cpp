/*
 * Drives the game window from its messages: lobby data, network events, timers and commands all
 * arrive through HandleMessage. Entering a table runs in posted steps: accepted lobby data posts
 * UM_ENTER_DATA_READY, which posts UM_SEND_ENTER, which sends the request. Network events either
 * end the connection or go on to the table's notify handler. Notify files are fetched on a worker
 * thread that reaches the frame only by posting its block back. Leaving goes through Close, which
 * may keep a user who closes the window, while closes posted by the program itself go through.
 */
#include "client/game_frame.h"

#include <thread>

#include "client/enter_data.h"
#include "client/game_client_app.h"
#include "client/game_connection.h"
#include "client/lobby_link.h"
#include "client/lobby_messages.h"
#include "client/skin/skin_library.h"
#include "client/table_notify_handler.h"
#include "client/text_helpers.h"
#include "game/game_log.h"
#include "net/net_event.h"
#include "platform/blocking_wait.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/file.h"
#include "platform/http_get.h"
#include "platform/messaging.h"
#include "platform/text.h"
#include "platform/timers.h"

namespace {

// These two codes in a network event report the state of the connection; OnNetEvent handles them
// itself and passes other codes on.
constexpr uint32_t kNetClosed = 1;
constexpr uint32_t kNetError = 2;
constexpr uint32_t kFailedEntryPauseMs = 3000;
constexpr uint32_t kDelayedCloseMs = 3000;
// A notify file is a short text; anything larger is not one.
constexpr size_t kNotifyMaxBytes = 64 * 1024;

}  // namespace

// One notify download: filled by its worker, posted back to the frame.
struct NotifyDownload : platform::MessagePayload {
  std::string url;
  std::string localFile;  // program path
  // Becomes true only when the body was fetched, began with the expected tag and was written to
  // localFile. The block is posted either way, so the receiver must test this first.
  bool done = false;
};

// The running downloads: each worker is joined before the frame goes, and
// told to stop first, so no block outlives its frame's interest in it.
class GameFrame::NotifyDownloads {
 public:
  ~NotifyDownloads() {
    cancel_ = true;
    for (std::thread& worker : workers_) worker.join();
  }

  // Nothing while the last download still runs: both would write the same
  // local file.
  void Start(platform::TargetHandle frame, std::unique_ptr<NotifyDownload> block) {
    // Workers that have ended are cleared first, otherwise the first download would block all
    // later ones.
    Reap();
    if (!workers_.empty()) return;
    // Shared between the worker and finished_, so the flag lives as long as either of them needs
    // it.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    workers_.emplace_back([this, frame, finished, block = std::move(block)]() mutable {
      Run(*block);
      // Ownership of the block passes to the message, so the worker must not touch it afterwards.
      // The flag is set after the post, which leaves Reap's join almost nothing to wait for.
      platform::PostMessage(frame, UM_NOTIFY_FILE_READY, 0, 0, std::move(block));
      *finished = true;
    });
    finished_.push_back(std::move(finished));
  }

 private:
  // Runs on the worker thread and reports only through block.done; every early return leaves it
  // false.
  void Run(NotifyDownload& block) {
    platform::Desktop* desktop = platform::GetDesktop();
    if (!desktop) return;
    platform::HttpGetLimits limits;
    limits.maxBytes = kNotifyMaxBytes;
    const platform::HttpResponse response = desktop->HttpGet(block.url, limits, &cancel_);
    if (!response.ok()) return;
    constexpr std::string_view kTag = "<notify>";
    // The tag is compared in lower case, so "<Notify>" passes too, while a web page sent in place
    // of the file is refused and never written to disk.
    if (response.body.size() < kTag.size() ||
        platform::ToLowerAscii(std::string_view(response.body).substr(0, kTag.size())) != kTag) {
      return;
    }
    block.done = platform::WriteWholeFile(block.localFile, response.body);
  }

  // Joins the workers that have ended.
  void Reap() {
    // workers_ and finished_ are matched by index, so both lose the same entry. The index stays
    // put after an erase because the next worker has moved into that position.
    for (size_t i = 0; i < workers_.size();) {
      if (*finished_[i]) {
        workers_[i].join();
        workers_.erase(workers_.begin() + static_cast<ptrdiff_t>(i));
        finished_.erase(finished_.begin() + static_cast<ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }

  // Watched by the running request and set only in the destructor; it is never cleared, so this
  // object can start no useful download after that.
  platform::HttpCancelFlag cancel_{false};
  std::vector<std::thread> workers_;
  std::vector<std::shared_ptr<std::atomic<bool>>> finished_;
};

GameFrame::GameFrame(GameClientApp& app, FrameWindowSide& window, SkinLibrary& skin)
    : app_(app), window_(window), skin_(skin), downloads_(std::make_unique<NotifyDownloads>()) {}

// Close may already have run OnDestroy; the second call does no harm because Kill skips timers
// that are not set. Resetting the downloads waits for a running worker to end.
GameFrame::~GameFrame() {
  OnDestroy();
  downloads_.reset();
}

// The id indexes timers_ directly, so it must be one of the frame's own timer ids. What SetTimer
// returns is kept, so a timer that could not start counts as not set.
void GameFrame::Set(uint32_t id, uint32_t periodMs) {
  timers_[id] = platform::SetTimer(handle(), id, periodMs);
}

void GameFrame::Kill(uint32_t id) {
  if (!timers_[id]) return;
  platform::KillTimer(handle(), id);
  timers_[id] = false;
}

bool GameFrame::IsTimerSet(uint32_t id) const { return id < 6 && timers_[id]; }

void GameFrame::OnCreate() { Set(kLobbyWatchTimer, 1000); }

void GameFrame::OnDestroy() {
  for (uint32_t id : {kLobbyWatchTimer, kNotifyTimer, kDelayedCloseTimer, kSkinTimer, kStatisticsTimer}) Kill(id);
}

// Stopping first makes the new period count from now.
void GameFrame::SetStatisticsTimer(uint32_t seconds) {
  Kill(kStatisticsTimer);
  Set(kStatisticsTimer, seconds * 1000);
}

// Payloads are checked by type, so a message with no payload or one of another type is ignored.
intptr_t GameFrame::HandleMessage(platform::Message& message) {
  switch (message.code) {
    case WM_COPYDATA:
      if (const auto* data = dynamic_cast<const LobbyCopyData*>(message.payload.get())) OnCopyData(*data);
      return 0;
    case WM_NETEVENT:
      // Taken before the event is examined, so events from an older connection also move this time
      // forward.
      lastNetEventTick_ = platform::GetTickCount();
      if (const auto* event = dynamic_cast<const NetEvent*>(message.payload.get())) OnNetEvent(*event);
      return 0;
    case platform::WM_TIMER:
      OnTimer(static_cast<uint32_t>(message.wparam));
      return 0;
    case UM_ENTER_DATA_READY:
      OnEnterDataReady();
      return 0;
    case UM_SEND_ENTER:
      OnSendEnter();
      return 0;
    case UM_SKIN_COMMAND:
      OnSkinCommand(static_cast<int>(message.wparam));
      return 0;
    case UM_NOTIFY_FILE_READY:
      if (auto* block = dynamic_cast<NotifyDownload*>(message.payload.get())) OnNotifyFileReady(*block);
      return 0;
    case UM_URL_OPENED:
      app_.ShowStatusText("", false);
      return 0;
    case WM_CLOSE:
      // Only the value kCloseByProgram marks a close as the program's own; any other parameter
      // counts as the user's.
      Close(message.wparam != kCloseByProgram);
      return 0;
    default:
      return 0;
  }
}

void GameFrame::OnCopyData(const LobbyCopyData& data) {
  switch (data.kind) {
    case LOBBY_CD_ENTER: {
      const std::optional<EnterData> enter = ParseEnterData(data.data);
      if (!enter) {
        GameLog("Enter data of %zu bytes refused", data.data.size());
        return;
      }
      // Entering continues in a later message, so the lobby's copy-data call is not held up by the
      // table request and its wait.
      if (app_.TakeEnterData(*enter)) platform::PostMessage(handle(), UM_ENTER_DATA_READY);
      return;
    }
    case LOBBY_CD_LOOKER_JOINED:
      OnLookerJoined(data.data);
      return;
    case LOBBY_CD_PLAYER_LEFT:
      OnLobbyPlayerLeft(data.data);
      return;
    case LOBBY_CD_USER_DETAILS: {
      PlayerRecord record;
      if (!ReadLobbyRecord(data.data, record)) {
        GameLog("User details of %zu bytes refused", data.data.size());
        return;
      }
      window_.ShowUserDetails(record);
      return;
    }
    case LOBBY_CD_RESERVED13:
      OnLobbyData13(data.data);
      return;
    default:
      return;
  }
}

void GameFrame::OnLookerJoined(const std::vector<uint8_t>& data) {
  PlayerRecord record;
  if (!ReadLobbyRecord(data, record) || record.UserId == 0) {
    GameLog("Looker-on record of %zu bytes refused", data.size());
    return;
  }
  // Somebody the client already knows does not join a second time.
  if (app_.FindUserRecord(record.UserId)) return;
  // A UserId of 0 marks a free slot, which is why a record with id 0 was refused above. When all
  // slots are taken, the newcomer gets neither a slot nor a row.
  for (int i = 0; i < GameClientApp::kLookerSlots; ++i) {
    PlayerRecord& slot = app_.LookerSlot(i);
    if (slot.UserId != 0) continue;
    slot = record;
    GetPlayerView().AddUserRow(slot);
    return;
  }
}

void GameFrame::OnLobbyPlayerLeft(const std::vector<uint8_t>& data) {
  PlayerLeftNotice notice;
  if (!ReadLobbyRecord(data, notice)) {
    GameLog("Player-left notice of %zu bytes refused", data.size());
    return;
  }
  // Notices are acted on only when closing automatically is enabled and when both the table and
  // the lobby window are this client's.
  if (!autoClose_ || notice.TableNo != app_.GetTableNo() ||
      static_cast<uint32_t>(notice.LobbyWindow) != app_.GetLobbyWindow()) {
    return;
  }
  // Only a player the client itself seats at that chair can have left.
  if (notice.Chair < 0 || notice.Chair >= GameClientApp::kPlayerSlots || notice.UserId == 0 ||
      app_.PlayerSlot(notice.Chair).UserId != notice.UserId) {
    GameLog("Player-left notice for user %d at chair %d does not match the table", notice.UserId, notice.Chair);
    return;
  }
  if (!app_.IsLookerOn()) {
    // Sent in the name of the player who left, so the request carries NotSelf as 1; a looker-on
    // sends nothing.
    if (GameConnection* connection = app_.GetConnection()) connection->LeaveTable(notice.UserId, notice.Chair);
  }
  GetTableView().OnTableReset();
  OnPlayerLeft(notice);
}

void GameFrame::OnPlayerLeft(const PlayerLeftNotice& notice) {
  app_.ShowStatusTextFor(platform::Format("%s已经退出,游戏结束。", app_.GetPlayerDisplayName(notice.Chair).c_str()), 3);
  // Restarted on each notice: a second one arriving 2 seconds after the first moves the close to 5
  // seconds after the first.
  Kill(kDelayedCloseTimer);
  Set(kDelayedCloseTimer, kDelayedCloseMs);
}

void GameFrame::OnNetEvent(const NetEvent& event) {
  GameConnection* connection = app_.GetConnection();
  // Events already queued when a connection was replaced still arrive; the serial keeps them from
  // closing or feeding the new one.
  if (!connection || event.source.serial != connection->GetSerial()) return;  // an older connection's
  const uint32_t code = static_cast<uint32_t>(event.message.header.code);
  if (code == kNetClosed || code == kNetError) {
    OnConnectionLost();
    return;
  }
  if (TableNotifyHandler* handler = app_.GetNotifyHandler()) {
    handler->OnNotification(event.message.header.code, event.message.data);
  }
}

void GameFrame::OnConnectionLost() {
  // Whether a game was in progress is recorded before the connection closes and the table is
  // reset, because the choice of text below depends on it. Only a player cut off during a game is
  // told to return to the seat; lookers-on get the short text.
  app_.SetGameRunning(app_.IsGameInProgress());
  app_.CloseConnection();
  CountdownBoxSettings notice;
  if (!app_.IsGameRunning() || app_.IsLookerOn()) {
    notice.text = "与服务器连接断开。";
  } else {
    notice.text = platform::Format("断线了！请尽快重入房间续玩。\r\n\r\n您的位置【%s_%s】。", app_.GetAreaName().c_str(),
                                   app_.GetRoomName().c_str());
    notice.extraHeight = 16;
  }
  GetTableView().OnTableReset();
  // The state is already cleaned up at this point; without a main window only the notice is left
  // out.
  if (!window_.HasMainWindow()) return;
  notice.seconds = 30;
  notice.type = 65;
  window_.ShowNotice(notice);
}

void GameFrame::ShowNotice(const TableNotice& notice) { window_.ShowNotice(notice); }

void GameFrame::OnTimer(uint32_t id) {
  switch (id) {
    case kLobbyWatchTimer:
      // Once a second the client checks that the lobby still runs and ends its message loop if
      // not, unless it was started standalone.
      if (!app_.IsStandalone() && !app_.IsLobbyAlive()) window_.QuitLoop();
      return;
    case kNotifyTimer:
      StartNotifyDownload();
      return;
    case kDelayedCloseTimer:
      // Stopped on its first tick so that it acts once. The close is posted as the program's own,
      // so the user is not asked.
      Kill(kDelayedCloseTimer);
      if (autoClose_ && window_.HasMainWindow()) platform::PostMessage(handle(), WM_CLOSE, kCloseByProgram);
      return;
    case kSkinTimer:
      Kill(kSkinTimer);
      ApplySkin(window_.ChosenSkinPath());
      return;
    case kStatisticsTimer:
      if (GameConnection* connection = app_.GetConnection()) connection->SendLatencyStats();
      return;
    default:
      return;
  }
}

void GameFrame::OnEnterDataReady() {
  const int32_t interval = app_.Room().NotifyIntervalS;
  // An interval of 0 (or less) would download on every turn of the loop: no notify then.
  Kill(kNotifyTimer);
  if (interval > 0) Set(kNotifyTimer, static_cast<uint32_t>(interval) * 1000);
  // Portraits are loaded before the enter request is posted, so they are in place when the table
  // is entered.
  app_.LoadPlayerPortraits();
  platform::PostMessage(handle(), UM_SEND_ENTER);
}

void GameFrame::OnSendEnter() {
  std::string text;
  GameConnection* connection = app_.GetConnection();
  // Without a connection EnterTable is not called and the text stays empty, but the failure path
  // below is the same.
  if (connection && connection->EnterTable(text)) {
    window_.SendGameEntered();
    StartStatisticsTimer();
    return;
  }
  app_.ShowStatusText(text);
  // Holds this thread for 3 seconds so the status text can be read before the posted close takes
  // the window away.
  PauseAfterFailedEntry();
  platform::PostMessage(handle(), WM_CLOSE, kCloseByProgram);
}

void GameFrame::PauseAfterFailedEntry() { platform::BlockingWait(kFailedEntryPauseMs); }

bool GameFrame::IsConnected() const {
  const GameConnection* connection = app_.GetConnection();
  return connection && connection->IsConnected();
}

// The user can be kept in two places: by declining the exit question during a game, or by the
// server in a random-seat room. Past both, the lobby is told, the communication thread stops, and
// the window goes last.
void GameFrame::Close(bool byUser) {
  GameConnection* connection = app_.GetConnection();
  // Only the user's own close, while the server can still answer, may stay.
  const bool mayStay = byUser && connection && IsConnected();
  // The tests run from left to right, so the server is asked only for a connected player's own
  // close, and the question appears only if a game is running.
  if (mayStay && !app_.IsLookerOn() && connection->QueryGameRunning() && !ConfirmExit()) return;
  if (connection && app_.IsRandomSeatRoom()) {
    // A random-seat room leaves with its own request, whose answer may keep the user.
    std::string text;
    // The request is sent for program closes too, but its answer can then no longer stop them,
    // because mayStay is false.
    if (connection->AskToLeave(text, app_.GetUserId(), app_.GetChairNo()) && mayStay) {
      CountdownBoxSettings box;
      box.text = text;
      box.seconds = 5;
      box.type = 0;
      window_.MessageBoxCountdown(box);
      return;
    }
  } else if (connection) {
    connection->LeaveTable(app_.GetUserId(), app_.GetChairNo());
  }
  app_.NotifyLobbyExit(handle());
  app_.StopCommThread();
  OnDestroy();
  window_.DestroyWindow();
}

// True means leave. When the room refuses exits during a game, the box only informs and the result
// is false whatever it returns.
bool GameFrame::ConfirmExit() {
  CountdownBoxSettings box;
  box.seconds = 5;
  if (app_.IsExitRefusedDuringGame()) {
    box.text = "生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)";
    box.type = 0;
    window_.MessageBoxCountdown(box);
    return false;
  }
  box.text = "游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？";
  box.type = 33;
  // Any result other than kBoxCancel counts as consent to leave.
  return window_.MessageBoxCountdown(box) != kBoxCancel;
}

void GameFrame::OnSkinCommand(int id) {
  if (id == kSkinPageCommand) {
    window_.OpenUrl(app_.GetSkinWebPageUrl(), false);
    return;
  }
  if (id < kFirstSkinCommand || id > kLastSkinCommand) return;
  // The first skin command is index 0, so the menu ids must follow the order of the window's skin
  // list.
  const std::string path = window_.SkinPathOfIndex(id - kFirstSkinCommand);
  if (path.empty() || !platform::FileExists(path) || window_.IsCurrentSkin(path)) return;
  window_.Minimise();
  window_.SetChosenSkinPath(path);
  // The change itself runs from a timer message, after this command has returned with the window
  // minimised; the path waits in the window until then.
  Set(kSkinTimer, 1);
}

// An exception from a skin is logged and goes no further, so the window minimised by OnSkinCommand
// is restored whether or not the change worked.
void GameFrame::ApplySkin(const std::string& path) {
  try {
    window_.SetSkinPath(path);
    window_.SendSkinToWaitDialog(path);
    skin_.ChangeSkin(path, SkinLibrary::kApplyToAll);
    OnSkinChanged();
  } catch (const std::exception& e) {
    GameLog("Skin change failed: %s", e.what());
  }
  window_.RestoreAndRelayout();
}

// Called on each tick of the notify timer; a tick that comes while the last download still runs is
// dropped by Start.
void GameFrame::StartNotifyDownload() {
  auto block = std::make_unique<NotifyDownload>();
  block->url = app_.GetNotifyBaseUrl() + "/" + platform::Format("/notify/game/%d.txt", app_.GetGameId());
  EnsureHttpPrefix(block->url);
  // Built from the enter data id and the game id, for example 7_12.txt, so clients with different
  // ids do not share a file.
  block->localFile = app_.GetTempDir() + platform::Format("%d_%d.txt", app_.GetEnterDataId(), app_.GetGameId());
  downloads_->Start(handle(), std::move(block));
}

void GameFrame::OnNotifyFileReady(NotifyDownload& block) {
  if (!block.done) return;
  const std::optional<std::string> text = platform::ReadWholeFile(block.localFile);
  // The file is only a carrier between worker and frame: it is read first, then removed even if
  // reading failed.
  platform::DeleteFile(block.localFile);
  if (text) ShowNotifyText(*text);
}
