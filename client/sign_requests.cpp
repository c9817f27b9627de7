/*
 * Pairs answers with waiting requests by serial number. Request stores a block, posts its number
 * and waits on the block's event; Answer, on another thread, finds the block, fills it and sets
 * the event.
 */
#include "client/sign_requests.h"

#include "client/lobby_link.h"
#include "platform/blocking_wait.h"

std::string SignRequests::Request(LobbyLink& link, platform::TargetHandle waitWindow,
                                  int32_t userId, uint32_t timeoutMs) {
  if (!link.IsLobbyWindow()) return {};
  // The pointer outlives the locked section: the list owns blocks through unique_ptr and erases
  // none, so its growth does not move them.
  Block* block;
  {
    std::lock_guard lock(lock_);
    auto fresh = std::make_unique<Block>();
    fresh->reference = ++lastReference_;
    fresh->userId = userId;
    block = fresh.get();
    blocks_.push_back(std::move(fresh));  // kept until the list goes
  }
  // The lock is released before posting and waiting, since Answer needs it to deliver the text.
  if (!link.PostSign(waitWindow, block->reference)) return {};
  if (!platform::BlockingWait(block->answered, timeoutMs)) return {};
  std::lock_guard lock(lock_);
  return block->signText;
}

bool SignRequests::Answer(const SignAnswer& answer) {
  std::lock_guard lock(lock_);
  for (auto& block : blocks_) {
    if (block->reference != static_cast<uint32_t>(answer.Reference)) continue;
    // A sign for somebody else must never be sent as the own user's.
    if (block->userId != answer.UserId) return false;
    block->signText = std::string(RecordText(answer.SignText));
    // Set only after the text is stored, so the woken waiter finds it complete.
    block->answered.Set();
    return true;
  }
  return false;
}
