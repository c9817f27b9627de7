/*
 * Plays the lobby toward one connected client. Listen and then AcceptClient must succeed before
 * anything can be posted; from then on the client's frames arrive in Handle, which answers by
 * posting enciphered copy data back over the same channel. Setters and looker-on notices may come
 * from other threads, so the changing state sits behind lock_, which is released before each post.
 */
#include "tools/lobby-standin/lobby_standin.h"

#include "client/lobby_messages.h"

LobbyStandin::LobbyStandin(uint32_t lobbyWindow, EnterData enter, const LobbyKey& key)
    : window_(lobbyWindow), enter_(std::move(enter)), key_(key) {}

bool LobbyStandin::Listen() {
  listener_ = platform::LobbyChannelListener::Listen(window_);
  return listener_ != nullptr;
}

bool LobbyStandin::AcceptClient(uint32_t timeoutMs) {
  if (!listener_) return false;
  client_ = listener_->Accept([this](platform::LobbyFrame& frame) { return Handle(frame); },
                              timeoutMs);
  // Handle answers through client_, so the channel is started only after client_ is set.
  if (client_) client_->Start();
  return client_ != nullptr;
}

bool LobbyStandin::PostCopyData(uint32_t window, uint32_t kind, std::span<const uint8_t> record) {
  if (!client_) return false;
  // WM_COPYDATA carries the sender's window in wparam. Callers pass plain records, as the
  // enciphering happens here.
  platform::LobbyFrame frame{.target = window, .code = WM_COPYDATA, .wparam = window_,
                             .copyKind = kind, .data = EncryptLobbyData(record, key_)};
  return client_->Post(frame);
}

void LobbyStandin::SetSignText(std::string text, int32_t userId) {
  // Text and user change under one lock, so an answer never pairs a new text with the old user.
  std::lock_guard lock(lock_);
  signText_ = std::move(text);
  signUser_ = userId;
}

uint32_t LobbyStandin::LastSignReference() const {
  std::lock_guard lock(lock_);
  return lastSignReference_;
}

uint32_t LobbyStandin::RegisteredWindow() const {
  std::lock_guard lock(lock_);
  return registered_;
}

std::optional<LobbyStandin::ExitNotice> LobbyStandin::WaitExitNotice(uint32_t timeoutMs) {
  // Waits without lock_, which Handle needs to store the notice. After a timeout with no notice
  // the result is empty; once one came, the event stays set and later calls return at once.
  exitArrived_.Wait(timeoutMs);
  std::lock_guard lock(lock_);
  return exit_;
}

void LobbyStandin::TrackLookers(int32_t ownUserId) {
  std::lock_guard lock(lock_);
  trackLookers_ = true;
  ownUserId_ = ownUserId;
}

PlayerRecord LobbyStandin::LookerRecord(const LobbyLookerNotice& notice) const {
  // enter_ is const, so this needs no lock; OnLooker calls it after releasing lock_.
  for (const PlayerRecord& looker : enter_.lookers) {
    if (looker.UserId == notice.UserId) return looker;
  }
  PlayerRecord record;
  record.UserId = notice.UserId;
  record.Chair = notice.Chair;
  record.LookerOn = 1;
  return record;
}

EnterData LobbyStandin::CurrentEnterData() const {
  if (!trackLookers_) return enter_;
  EnterData enter = enter_;
  enter.lookers.clear();
  // The own user's record comes from enter_ alone and is skipped among the present lookers-on, so
  // it is not listed twice.
  for (const PlayerRecord& looker : enter_.lookers) {
    if (looker.UserId == ownUserId_) enter.lookers.push_back(looker);
  }
  for (const LobbyLookerNotice& present : presentLookers_) {
    if (present.UserId != ownUserId_) enter.lookers.push_back(LookerRecord(present));
  }
  return enter;
}

void LobbyStandin::OnLooker(bool joined, const LobbyLookerNotice& notice) {
  uint32_t window = 0;
  {
    std::lock_guard lock(lock_);
    // Erasing first makes a repeated join replace the earlier notice instead of adding a second.
    std::erase_if(presentLookers_, [&](const LobbyLookerNotice& n) { return n.UserId == notice.UserId; });
    if (!joined) return;
    presentLookers_.push_back(notice);
    if (notice.UserId != ownUserId_) window = registered_;
  }
  if (window != 0) PostCopyData(window, LOBBY_CD_LOOKER_JOINED, RecordBytes(LookerRecord(notice)));
}

uint32_t LobbyStandin::Handle(platform::LobbyFrame& frame) {
  if (frame.code == UM_LOBBY_REGISTER) {
    EnterData enter;
    {
      // Registering and copying the list under one lock means that, while tracking, a looker-on
      // who joins around this moment is either in this enter data or posted by OnLooker.
      std::lock_guard lock(lock_);
      registered_ = frame.wparam;
      enter = CurrentEnterData();
    }
    // The answer to a registration is the first enter data.
    PostCopyData(frame.wparam, LOBBY_CD_ENTER, WriteEnterData(enter));
    return 1;
  }
  if (frame.code == UM_LOBBY_SIGN) {
    SignAnswer answer;
    {
      std::lock_guard lock(lock_);
      // The reference is kept even when there is no text to answer with.
      lastSignReference_ = frame.lparam;
      if (!signText_) return 0;
      SetRecordText(answer.SignText, *signText_);
      answer.UserId = signUser_;
    }
    answer.Reference = static_cast<int32_t>(frame.lparam);
    PostCopyData(frame.wparam, LOBBY_CD_SIGN_ANSWER, RecordBytes(answer));
    return 1;
  }
  if (frame.code == UM_LOBBY_USER_INFO) {
    // The details of someone at the table; anyone else is not the lobby's to tell.
    const auto userId = static_cast<int32_t>(frame.lparam);
    for (const auto* list : {&enter_.players, &enter_.lookers}) {
      for (const PlayerRecord& user : *list) {
        if (user.UserId == userId) {
          PostCopyData(frame.wparam, LOBBY_CD_USER_DETAILS, RecordBytes(user));
          return 1;
        }
      }
    }
    return 0;
  }
  if (frame.code == WM_COPYDATA &&
      (frame.copyKind == LOBBY_CD_LEAVE || frame.copyKind == LOBBY_CD_LEAVE_PLAYING)) {
    ExitNotice exit{.kind = frame.copyKind};
    if (!ReadRecord(frame.data, exit.notice)) return 0;
    {
      std::lock_guard lock(lock_);
      exit_ = exit;
    }
    // Set after exit_ is stored, so a woken waiter finds the notice. A record that cannot be read
    // wakes nobody.
    exitArrived_.Set();
    return 1;
  }
  return 0;
}
