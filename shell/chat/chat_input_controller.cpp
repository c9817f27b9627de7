/*
 * Takes what the player types, picks or captures, and turns it into commands, chat requests and
 * lines in the chat window. Both ways of sending text go through SendInput, which cuts the line,
 * applies the flood guard and updates the history. Faces share that guard through lastSendTick_,
 * so a face right after a line is held back too. Notices and echoes go to the sink, while commands
 * for the game are handed to the host.
 */
#include "shell/chat/chat_input_controller.h"

#include <algorithm>

#include "client/game_client_app.h"
#include "client/game_connection.h"
#include "client/game_requests.h"
#include "client/screenshot.h"
#include "client/text_helpers.h"
#include "game/game_log.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "shell/chat/chat_text_sink.h"
#include "shell/chat/peer_chat_text.h"

ChatInputController::ChatInputController(GameClientApp& app, ChatCommandHost& host, ChatInput& input,
                                         ChatTextWindow& window, ChatTextSink& sink)
    : app_(app), host_(host), input_(input), window_(window), sink_(sink), lines_(app, sink) {}

void ChatInputController::SubmitInput() {
  const std::string text = input_.GetText();
  if (!text.starts_with('/')) {
    SendText();
    return;
  }
  // The host is asked first, so its debug commands take precedence over the names below.
  if (host_.RunDebugCommand(text)) return;
  if (text == "/clear") {
    ClearChat();
  } else if (text == "/check online") {
    host_.CheckOnline();
  } else if (text == "/Killer3000") {
    host_.ToggleAutoPlay();
    host_.AppendChatText("<c=255>要你命3000...启动完毕!Good Luck!\r\n");
  } else if (text == "/UpdataGame") {
    host_.ResumeOrRelogin();
  } else if (text == "/GameOver") {
    host_.SendTimeUp();
  }
  // "/GameError" and unknown commands do nothing; no command is sent as chat.
  input_.SetText({});
}

bool ChatInputController::MaySendNow(uint32_t now) const {
  return lastSendTick_ == 0 || platform::TickDiff(now, lastSendTick_) >= static_cast<int32_t>(kFloodGuardMs);
}

// 0 stands for nothing sent yet, so a tick of exactly 0 is stored as 1 to keep the guard working.
void ChatInputController::MarkSent(uint32_t now) { lastSendTick_ = now != 0 ? now : 1; }

// Returns the line as it was cut and sent, or nothing when it is empty or comes too soon. In those
// cases the input keeps its text, so the player can try again.
std::optional<std::string> ChatInputController::SendInput(size_t limit,
                                                          bool (GameConnection::*send)(std::string_view)) {
  std::string line(platform::GbkCut(input_.GetText(), limit));
  if (line.empty()) return std::nullopt;
  const uint32_t now = platform::GetTickCount();
  if (!MaySendNow(now)) return std::nullopt;
  GameConnection* connection = app_.GetConnection();
  // Without a connection the rest still runs: the input is emptied, the line goes into the history
  // and the guard starts.
  if (connection != nullptr) (connection->*send)(line);
  input_.SetText({});
  input_.AddHistory(line);
  MarkSent(now);
  return line;
}

void ChatInputController::SendText() { SendInput(kMaxLineBytes, &GameConnection::SendChatNoEcho); }

void ChatInputController::SendTextWithEcho() {
  // The request carries 61 bytes: the echo shows no more than the others get.
  const size_t limit =
      std::min(IsOwnUserMember() ? kMaxMemberEchoLineBytes : kMaxEchoLineBytes, ChatRequest::kMaxTextBytes);
  // Echoes only what SendInput let through, so a line held back by the guard does not appear as
  // said.
  if (const std::optional<std::string> line = SendInput(limit, &GameConnection::SendChat))
    sink_.AppendChatMarkup(lines_.SaysLine(app_.GetUserId(), "我", *line));
}

// Leaves the input box alone, so a half-typed line survives. Face 5 is sent as "<><z=5>".
void ChatInputController::SendFace(int face) {
  const uint32_t now = platform::GetTickCount();
  if (!MaySendNow(now)) return;
  const std::string markup = platform::Format("<><z=%d>", face);
  GameConnection* connection = app_.GetConnection();
  if (connection != nullptr) connection->SendChat(markup);
  MarkSent(now);
  sink_.AppendChatMarkup(" 我说：" + markup + "\n");
}

// Adds one phrase per line to the input's history. "hi\r\n\r\nbye" gives "hi" and "bye": the blank
// line is skipped, and the last line needs no line break. False only when the file cannot be read.
bool ChatInputController::LoadPhraseFile(const std::string& path) {
  const std::optional<std::string> text = platform::ReadWholeFile(std::string_view(path));
  if (!text) return false;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string_view raw = std::string_view(*text).substr(start, end - start);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    std::string phrase(platform::GbkCut(raw, kMaxPhraseBytes));
    // Trimmed after the cut, so a space left at the cut's end goes too.
    TrimSpaces(phrase);
    if (!phrase.empty()) input_.AddHistory(phrase);
    start = end + 1;
  }
  return true;
}

void ChatInputController::ClearChat() { window_.ClearText(); }

bool ChatInputController::IsOwnUserMember() const {
  const PlayerRecord* own = app_.FindUserRecord(app_.GetUserId());
  // A user without a record counts as no member.
  return own != nullptr && (own->Flags & PlayerRecord::kMember) != 0;
}

std::string ChatInputController::GetMemberPageUrl() const {
  // The ini file's entry wins; the site's own join page is the default.
  return platform::GetPrivateProfileString("CLIENT", "MemberPage", (app_.GetSiteAddress() + "member/join.html").c_str(),
                                           1024, app_.GetGameIniPath());
}

bool ChatInputController::InsertFace(const std::string& codeText, int index) {
  // Faces below kFreeFaces are open to everyone, the rest to members. A refused face leaves the
  // input unchanged and puts a notice with a link into the chat.
  if (index < kFreeFaces || IsOwnUserMember()) {
    input_.SetText(input_.GetText() + codeText);
    input_.FocusAtEnd();
    return true;
  }
  sink_.AppendChatMarkup("<z=lq增值服务> #b加入<url_btn=" + GetMemberPageUrl() +
                         ",lq紫晶会员>才能使用炫酷表情哦!#悟空\r\n");
  return false;
}

// The numbers are not padded. Code "abc", user 12, on 5 March 2024 at 09:07:02 gives 305 and
// 90702, so "abc_12_2024305_90702.jpg".
std::string ChatInputController::ScreenshotName(std::string_view gameCode, int32_t userId,
                                                const platform::LocalTime& t) {
  return platform::Format("%.*s_%d_%d%d_%d.jpg", static_cast<int>(gameCode.size()), gameCode.data(), userId,
                          t.year, t.month * 100 + t.day, t.hour * 10000 + t.minute * 100 + t.second);
}

bool ChatInputController::TakeScreenshot() {
  const std::string folder = GameClientApp::GetProgramDir() + "temp\\";
  platform::MakeDirectories(folder);
  std::string path = folder + ScreenshotName(app_.GetGameCode(), app_.GetUserId(), platform::GetLocalTime());
  // Two shots in one second keep both.
  const std::string stem = path.substr(0, path.size() - 4);
  // The stem is the path without its 4 characters of ".jpg"; a second shot gets "_2.jpg", a third
  // "_3.jpg".
  for (int n = 2; platform::FileExists(path); ++n) path = stem + platform::Format("_%d.jpg", n);
  if (!SaveScreenshotJpeg(path, kScreenshotQuality)) {
    GameLog("Screenshot not saved: %s", path.c_str());
    return false;
  }
  // Comes before the notice, which holds a link to the folder.
  window_.EnableLinks(true);
  sink_.AppendChatMarkup(platform::Format(
      "<z=lq系统通知><c=255>当前游戏截图已保存到<url_text=%s,临时目录><c=255>。\r\n", folder.c_str()));
  return true;
}

void ChatInputController::OpenServicePage() {
  host_.OpenUrl(platform::Format("%sservice/game_pro.asp?gameid=%d", app_.GetSiteAddress().c_str(), app_.GetGameId()));
}

// Reads "code=number" entries separated by '|', keeping their order and any duplicates. From
// "ab=3|x|cd=4" the "x" is dropped silently for want of '=', while a code that fails the check is
// logged.
std::vector<FaceIndexEntry> ParseFaceIndex(std::string_view text) {
  std::vector<FaceIndexEntry> entries;
  size_t start = 0;
  // The comparison includes the size, so empty text makes one harmless pass. After the last entry
  // start is size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('|', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = text.substr(start, end - start);
    const size_t equals = entry.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view code = entry.substr(0, equals);
      if (IsEmoticonCode(code)) entries.push_back({std::string(code), platform::ParseInt(entry.substr(equals + 1))});
      else GameLog("Emoticon index entry skipped: code of %zu bytes", code.size());
    }
    start = end + 1;
  }
  return entries;
}
