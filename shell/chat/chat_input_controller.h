#pragma once
// The chat pane's logic without its widgets: what Enter and the send button
// do with the input line (the flood guard, the 61-byte line, the slash
// commands), the emoticon codes put into the input, the screenshot and the
// service page. UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "shell/chat/chat_notices.h"

class ChatTextSink;
class GameClientApp;
class GameConnection;

// The input line with its history.
class ChatInput {
 public:
  virtual ~ChatInput() = default;
  virtual std::string GetText() const = 0;  // GBK
  virtual void SetText(const std::string& gbk) = 0;
  virtual void AddHistory(const std::string& gbk) = 0;
  // The focus, with the caret at the end and nothing selected.
  virtual void FocusAtEnd() = 0;
};

// The chat text window.
class ChatTextWindow {
 public:
  virtual ~ChatTextWindow() = default;
  virtual void ClearText() = 0;
  virtual void EnableLinks(bool on) = 0;
};

// What the chat asks of the game and its application.
class ChatCommandHost {
 public:
  virtual ~ChatCommandHost() = default;
  // The game scene's debug commands; false when none took the text (or there
  // is no scene).
  virtual bool RunDebugCommand(const std::string& text) = 0;
  virtual void CheckOnline() = 0;
  virtual void ToggleAutoPlay() = 0;
  virtual void SendTimeUp() = 0;
  virtual void ResumeOrRelogin() = 0;
  virtual void AppendChatText(const std::string& markup) = 0;
  // Opens a web page in the user's browser.
  virtual void OpenUrl(const std::string& url) = 0;
};

class ChatInputController {
 public:
  static constexpr size_t kMaxLineBytes = 61;
  static constexpr size_t kMaxEchoLineBytes = 59;
  static constexpr size_t kMaxMemberEchoLineBytes = 249;
  static constexpr size_t kMaxPhraseBytes = 1023;
  static constexpr uint32_t kFloodGuardMs = 2000;
  static constexpr int kFreeFaces = 47;  // the first page of the picker
  static constexpr int kScreenshotQuality = 75;

  ChatInputController(GameClientApp& app, ChatCommandHost& host, ChatInput& input, ChatTextWindow& window,
                      ChatTextSink& sink);

  // Enter in the input: a line starting with "/" is a command and never chat.
  void SubmitInput();
  // The send button: the line goes to the server whatever it starts with,
  // cut to 61 bytes on a character boundary, unless a line went less than
  // 2 s ago (the input then keeps it). The server's echo shows it.
  void SendText();
  // The same through the echoing request, and the line shows here at once
  // as the own "我说: " line: 59 bytes, or for a member as many as the
  // request carries (61).
  void SendTextWithEcho();
  // Emoticon `face` by number as a line of its own, shown here at once;
  // under the same flood guard.
  void SendFace(int face);
  // Each line of a text file, trimmed of spaces, joins the input's list
  // (empty ones do not); false when the file cannot be read.
  bool LoadPhraseFile(const std::string& path);
  void ClearChat();
  // A picked emoticon ("#" + code) joins the input; true when it did. The
  // faces after the first page are for members.
  bool InsertFace(const std::string& codeText, int index);
  // Saves the screen into the temp folder and says where; false, and no
  // line, when it could not be saved.
  bool TakeScreenshot();
  void OpenServicePage();

  // "<game code>_<user id>_<year><month x 100 + day>_<hour x 10000 + minute x 100 + second>.jpg"
  static std::string ScreenshotName(std::string_view gameCode, int32_t userId, const platform::LocalTime& t);
  // The game ini's "CLIENT"/"MemberPage", else the site's membership page.
  std::string GetMemberPageUrl() const;

 private:
  bool IsOwnUserMember() const;
  // True when a line may go now (none went in the last 2 s).
  bool MaySendNow(uint32_t now) const;
  void MarkSent(uint32_t now);
  // The input cut to `limit` goes out with `send` unless it is empty or too
  // soon; then the input is cleared and the line joins its list. The line
  // sent, if one was.
  std::optional<std::string> SendInput(size_t limit, bool (GameConnection::*send)(std::string_view));

  GameClientApp& app_;
  ChatCommandHost& host_;
  ChatInput& input_;
  ChatTextWindow& window_;
  ChatTextSink& sink_;
  ChatNotices lines_;  // the own echoed lines
  uint32_t lastSendTick_ = 0;  // 0: nothing sent yet
};

// One emoticon of the index: its code and the frame its picker cell shows.
struct FaceIndexEntry {
  std::string code;
  int frame = 0;
};
// "code=frame|code=frame|..."; an entry without "=" is skipped, and so is a
// code that is not two double-byte characters (the markup reads no other).
std::vector<FaceIndexEntry> ParseFaceIndex(std::string_view text);
