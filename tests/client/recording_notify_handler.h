/*
 * Lets a test feed notifications to the real handler's dispatch and see where each one ended up.
 * Each operation is overridden to add an entry to one list, so the order of arrival is kept as
 * well.
 */
#pragma once
// A notify handler that writes down which operation each notification
// reached, with the data's length.

#include <string>
#include <utility>
#include <vector>

#include "client/table_notify_handler.h"

namespace clienttest {

class RecordingNotifyHandler : public TableNotifyHandler {
 public:
  explicit RecordingNotifyHandler(GameClientApp& app) : TableNotifyHandler(app) {}

  std::vector<std::pair<std::string, size_t>> calls;

// Writes one override per operation and uses its name as the recorded text. The base operation is
// not called, so its effects do not happen. `override` stops the build if a name no longer matches
// the base.
#define HG_RECORD(name) \
  void name(NotifyData data) override { calls.emplace_back(#name, data.size()); }
  HG_RECORD(OnScoreRows)
  HG_RECORD(OnSessionEnded)
  HG_RECORD(OnChatMessage)
  HG_RECORD(OnServerText)
  HG_RECORD(OnPlayerCalled)
  HG_RECORD(OnLobbyNotify)
  HG_RECORD(OnLookerLeft)
  HG_RECORD(OnTableEndedSilver)
  HG_RECORD(OnTableEndedScoreLow)
  HG_RECORD(OnTableEndedScoreHigh)
  HG_RECORD(OnTableEndedPlayerRounds)
  HG_RECORD(OnTableEndedTableRounds)
  HG_RECORD(OnTableEndedHours)
  HG_RECORD(OnTableEndedText)
  HG_RECORD(OnResultsPage)
  HG_RECORD(OnPlayerSatDown)
  HG_RECORD(OnUserLeft)
  HG_RECORD(OnTableInfo)
#undef HG_RECORD
};

}  // namespace clienttest
