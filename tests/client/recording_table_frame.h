/*
 * Stands in for the main frame and for both of its views at once. Handlers that ask the frame for
 * the table view or the player list get this same object back, so calls to either land in one list
 * in the order they were made. Notices and the leaver setting are kept apart from that list.
 */
#pragma once
// A main frame that writes down what the notify handlers asked of its views
// and which notices they showed.

#include <string>
#include <vector>

#include "client/lobby_records.h"
#include "client/table_frame.h"

namespace clienttest {

class RecordingTableFrame : public TableFrame, public TableViewEvents, public PlayerListEvents {
 public:
  std::vector<std::string> calls;  // "operation name" or "operation:user id"
  std::vector<TableNotice> notices;
  // Holds just the latest value set; changes to it are not added to `calls`.
  bool leaverMayClose = true;

  // A fixed number for tests to compare with; no window stands behind it.
  platform::TargetHandle GetWindowHandle() const override { return 77; }
  TableViewEvents& GetTableView() override { return *this; }
  PlayerListEvents& GetPlayerView() override { return *this; }
  void SetLeaverMayClose(bool allowed) override { leaverMayClose = allowed; }
  void ShowNotice(const TableNotice& notice) override { notices.push_back(notice); }

  void OnTableReset() override { calls.push_back("OnTableReset"); }
  void OnPlayerSatDown(const PlayerRecord& r) override { Note("OnPlayerSatDown", r.UserId); }
  void OnUserLeft(const PlayerRecord& r) override { Note("OnUserLeft", r.UserId); }
  void OnTableInfo() override { calls.push_back("OnTableInfo"); }
  // Only the call is noted; the row data is dropped.
  void UpdateScoreRows(std::span<const uint8_t>) override { calls.push_back("UpdateScoreRows"); }
  void AddUserRow(const PlayerRecord& r) override { Note("AddUserRow", r.UserId); }
  void RemoveUserRow(const PlayerRecord& r) override { Note("RemoveUserRow", r.UserId); }
  void RemoveUser(const PlayerRecord& r) override { Note("RemoveUser", r.UserId); }
  void RefillPlayerRows() override { calls.push_back("RefillPlayerRows"); }
  void ShowRequestPopup(int32_t userId) override { Note("ShowRequestPopup", userId); }

 private:
  // User 42 leaving is written as "OnUserLeft:42".
  void Note(const char* name, int32_t userId) { calls.push_back(std::string(name) + ":" + std::to_string(userId)); }
};

}  // namespace clienttest
