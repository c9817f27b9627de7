#pragma once
// What the game asks of the client program around it: who sits at which
// chair, the table's options, the chat, the main window and the platform's
// requests. The client implements it; the game includes no client header.

#include <cstdint>
#include <optional>
#include <string>

#include "game/round_result.h"
#include "game/scene/scene_parts.h"

struct PixelBuffer;

// The parts of a player's record a seat shows (texts GBK).
struct SeatPlayer {
  std::string name;
  std::string levelName;  // kept, not shown
  int gender = 0;         // 1 female, 0 male
  bool member = false;    // the membership badge
};

class TableClient : public ChatPart {
 public:
  // The player at the chair; nullopt for a free chair.
  virtual std::optional<SeatPlayer> PlayerAt(int chair) const = 0;
  virtual bool IsLookerOn() const = 0;
  // The client came back into a running game.
  virtual bool IsResumedGame() const = 0;
  // The table waits for the system to seat it, and the client was not relaunched.
  virtual bool ShowsWaitingPicture() const = 0;
  // The room's gem-slot option: gem frames and the own seat's gem hint.
  virtual bool HasGemSlotOption() const = 0;
  // Tenths of the normal swing speed; 0 is the normal speed.
  virtual int SwingSpeedFactor() const = 0;
  virtual int32_t UserId() const = 0;
  virtual std::string GameCode() const = 0;
  // The platform's ready request; false with the refusal text when it cannot be sent.
  virtual bool SendReady(std::string& refusal) = 0;
  // A modal information box (GBK text).
  virtual void ShowInformation(const std::string& text) = 0;
  // GM_START_ROUND: the table's state asked for again; true when the round
  // can start or resume with it.
  virtual bool ResumeOrRelogin() = 0;
  // The main window to the foreground, maximised.
  virtual void BringMainWindowToFront() = 0;
  // Asks the main window to close (WM_CLOSE).
  virtual void CloseMainWindow() = 0;
  // The connection is gone for good: the lobby is told, the user sees why and
  // the main window ends.
  virtual void EndForLostConnection() = 0;
  // The settled round in the player list.
  virtual void ShowRoundResultInPlayerList(const RoundResultRecord& result) = 0;
  // The platform's chat notice (GBK).
  virtual void ShowChatNotice(const std::string& text) = 0;
  // Writes the frame as a JPEG of this quality; false when it cannot.
  virtual bool WriteJpeg(const PixelBuffer& frame, const std::string& path, int quality) = 0;
  // A new round: the score board's page refreshes its ranking, when the
  // table has an advert page and a score board shows it.
  virtual void RefreshScoreBoardRanking() = 0;
  // A looker-on's field is cleared: the next look notice counts as new.
  virtual void ClearLookNotice() = 0;
};
