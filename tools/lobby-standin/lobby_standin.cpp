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
  if (client_) client_->Start();
  return client_ != nullptr;
}

bool LobbyStandin::PostCopyData(uint32_t window, uint32_t kind, std::span<const uint8_t> record) {
  if (!client_) return false;
  platform::LobbyFrame frame{.target = window, .code = WM_COPYDATA, .wparam = window_,
                             .copyKind = kind, .data = EncryptLobbyData(record, key_)};
  return client_->Post(frame);
}

void LobbyStandin::SetSignText(std::string text, int32_t userId) {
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
  exitArrived_.Wait(timeoutMs);
  std::lock_guard lock(lock_);
  return exit_;
}

uint32_t LobbyStandin::Handle(platform::LobbyFrame& frame) {
  if (frame.code == UM_LOBBY_REGISTER) {
    {
      std::lock_guard lock(lock_);
      registered_ = frame.wparam;
    }
    // The answer to a registration is the first enter data.
    PostCopyData(frame.wparam, LOBBY_CD_ENTER, WriteEnterData(enter_));
    return 1;
  }
  if (frame.code == UM_LOBBY_SIGN) {
    SignAnswer answer;
    {
      std::lock_guard lock(lock_);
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
    exitArrived_.Set();
    return 1;
  }
  return 0;
}
