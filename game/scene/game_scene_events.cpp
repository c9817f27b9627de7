// The scene events 210001-210044, dispatched by range to four handlers.
#include <cstdio>
#include <cstdlib>

#include "engine/base/engine_log.h"
#include "engine/core/entity.h"
#include "engine/core/input_event_block.h"
#include "game/game_message.h"
#include "game/game_message_codes.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_event_data.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_object_queue.h"
#include "game/scene/table_client.h"

namespace {

// Turns server notifications and numbered scene events into calls on the scene's parts: round,
// hook, seats, field and chat. OnSceneMessage picks one of four handlers by the code's range, and
// the handler reads the event's data block through the helpers below. Parts may be null, so they
// are tested before use; a handler that finds its part missing returns through Unhandled, which
// logs the code. Some events queue the next one, as the chat clock does, and so keep a chain
// running.
constexpr uint32_t kKeyUp = 0x26;
constexpr uint32_t kKeyDown = 0x28;
constexpr int kSwingPivotX = 300;
constexpr int kSwingPivotY = 400;
constexpr double kSwingStep = 10.0;
constexpr int kBossCentreX = 390;
constexpr int kBossCentreY = 355;
constexpr int kBossSpeed = 10;

const InputEventBlock* InputOf(const MessageData& data) {
  const auto* input = data.As<InputEventData>();
  return input != nullptr ? &input->block : nullptr;
}

// A missing block reads as 0, the same as a block that holds 0.
int WordOf(const MessageData& data) {
  const auto* block = data.As<SceneWordBlock>();
  return block != nullptr ? block->value : 0;
}

// The seat an event names, -1 when its block names none.
int SeatOf(const MessageData& data) {
  const auto* block = data.As<SceneSeatBlock>();
  return block != nullptr && IsSeat(block->seat) ? block->seat : -1;
}

// 0 stands for no entity, as it does in Find, when the block is missing.
uint32_t EntityOf(const MessageData& data) {
  const auto* block = data.As<TargetIdBlock>();
  return block != nullptr ? block->id : 0;
}

}  // namespace

// Notifications that ReadGameMessage gives no message for are dropped. The Table route goes to the
// round part, every other route to the hook part; if that part is null the message is dropped too.
void GameScene::OnGameMessage(std::span<const uint8_t> notification) {
  const std::optional<ReceivedGameMessage> message = ReadGameMessage(notification);
  if (!message) return;
  if (message->Route == GameMessageRoute::Table) {
    if (parts_.round != nullptr) parts_.round->OnTableMessage(*message);
  } else if (parts_.hook != nullptr) {
    parts_.hook->OnPlayMessage(*message);
  }
}

// Runs as a chain: each full call writes the time and queues kEvClockToChat, which leads back here
// through OnSystemEvent. When the round or chat part is null the early return queues nothing, so
// the chain stops until something calls this again.
void GameScene::ShowClockInChat() {
  if (parts_.round == nullptr || parts_.chat == nullptr) return;
  char text[32];
  std::snprintf(text, sizeof text, "Time:%ld\r\n", static_cast<long>(parts_.round->RoundNow()));
  parts_.chat->AppendChatText(text);
  QueueNotify(1000, kEvClockToChat, MessageData{}, 0, 0);
}

// The ranges include both ends and are tried in this order, so a code that fell into two would go
// to the first. A code outside all four returns 1 with no log.
int GameScene::OnSceneMessage(uint32_t code, MessageData& data, uint32_t /*target*/) {
  if (code >= kSceneControlFirst && code <= kSceneControlLast) return OnControlEvent(code, data);
  if (code >= kSceneAnimationFirst && code <= kSceneAnimationLast) return OnAnimationEvent(code, data);
  if (code >= kScenePlayFirst && code <= kScenePlayLast) return OnPlayEvent(code, data);
  if (code >= kSceneSystemFirst && code <= kSceneSystemLast) return OnSystemEvent(code, data);
  return 1;
}

int GameScene::Unhandled(uint32_t code) const {
  EngineLog("场景事件%u: 处理模块未接入", code);
  return 1;
}

int GameScene::OnControlEvent(uint32_t code, MessageData& /*data*/) {
  switch (code) {
    case kEvReadyButton:
      if (parts_.round == nullptr) return Unhandled(code);
      parts_.round->OnReadyButton();
      return 1;
    case kEvToggleMusic:
      ToggleMusic();
      return 1;
    case kEvScreenshot:
      SaveScreenshot();
      return 1;
    default:
      // 210001 and 210005 do nothing.
      return 1;
  }
}

int GameScene::OnAnimationEvent(uint32_t code, MessageData& data) {
  switch (code) {
    case kEvDynamiteArrived: {
      const auto* stick = data.As<SceneDynamiteBlock>();
      if (parts_.hook == nullptr) return Unhandled(code);
      // The seat is checked before the record is passed on; a missing block or a bad seat is
      // ignored.
      if (stick != nullptr && IsSeat(stick->record.Seat)) parts_.hook->OnDynamiteArrived(stick->record);
      return 1;
    }
    case kEvShowResultBox:
      if (parts_.round == nullptr) return Unhandled(code);
      parts_.round->ShowResultBox();
      return 1;
    case kEvDragResultBox: {
      Entity* box = ResultBox();
      const InputEventBlock* input = InputOf(data);
      // A box still fading in or sliding stays where its action takes it.
      if (box != nullptr && input != nullptr && box->IsVisible() && !World().EntityHasApplies(box->GetId())) {
        MoveEntityBy(box, input->dx, input->dy);
      }
      return 1;
    }
    case kEvRopeAnimation:
      if (parts_.seats == nullptr) return Unhandled(code);
      parts_.seats->PlayRopeAnimation(EntityOf(data));
      return 0;
    case kEvIntroStep:
      if (parts_.round == nullptr) return Unhandled(code);
      parts_.round->IntroCountdownStep(WordOf(data));
      return 1;
    case kEvRanking:
      ShowRanking();
      return 1;
    case kEvSwingEntity:
      if (Entity* e = GetEntity(EntityOf(data))) {
        // Swings back and forth: the direction turns once the angle passes 80 degrees either way.
        e->RotateAround(kSwingPivotX, kSwingPivotY, swingDirection_ * kSwingStep);
        // Exactly 80 does not turn the direction, only more does. The sign lives in
        // swingDirection_, so it carries over from one event to the next.
        if (e->GetAngle() > 80.0 || e->GetAngle() < -80.0) swingDirection_ = -swingDirection_;
      }
      return 1;
    default:
      // 210006 and 210014 do nothing.
      return 1;
  }
}

int GameScene::OnPlayEvent(uint32_t code, MessageData& data) {
  switch (code) {
    case kEvLeftClick: {
      const InputEventBlock* input = InputOf(data);
      // A click while the pointer is over an entity, such as a button, must not fire the hook as
      // well.
      if (input == nullptr || input->hoveredEntity != 0) return 1;
      if (parts_.hook == nullptr) return Unhandled(code);
      parts_.hook->FireHook();
      return 1;
    }
    case kEvHookHit: {
      const auto* hit = data.As<SceneGrabBlock>();
      // Hits by other seats' hooks are ignored here; only the own chair's grab is passed on.
      if (hit == nullptr || hit->grab.Seat != ownChair_) return 1;
      if (parts_.hook == nullptr) return Unhandled(code);
      parts_.hook->OnHookHit(hit->grab);
      return 1;
    }
    case kEvHookBack: {
      const int seat = SeatOf(data);
      if (parts_.hook == nullptr) return Unhandled(code);
      // SeatOf gives -1 for a missing block or a bad seat, and then no score is claimed.
      if (seat >= 0) parts_.hook->ClaimScore(seat);
      return 0;
    }
    case kEvFieldTick:
      if (parts_.round == nullptr) return Unhandled(code);
      parts_.round->FieldTick();
      return 1;
    case kEvRightClick: {
      const InputEventBlock* input = InputOf(data);
      if (input == nullptr || input->hoveredEntity != 0 || !IsRoundRunning()) return 1;
      if (parts_.hook == nullptr) return Unhandled(code);
      parts_.hook->UseDynamite();
      return 1;
    }
    case kEvBeginPlay:
      if (parts_.round == nullptr) return Unhandled(code);
      parts_.round->BeginPlay();
      return 1;
    case kEvStartRound:
      if (parts_.round == nullptr) return Unhandled(code);
      parts_.round->StartRound();
      return 1;
    default:
      return 1;
  }
}

int GameScene::OnSystemEvent(uint32_t code, MessageData& data) {
  switch (code) {
    case kEvSendAlive:
      sender_.SendToServer(GM_ALIVE, nullptr, 0);
      return 1;
    case kEvSendOnlineQuery:
      sender_.SendToServer(GM_ONLINE_QUERY, nullptr, 0);
      return 1;
    case kEvMainWindowToFront:
      if (client_ != nullptr) client_->BringMainWindowToFront();
      return 1;
    case kEvObjectQueue:
      if (objectQueue_ != nullptr) objectQueue_->DispatchOldest();
      return 1;
    case kEvKeyDown: {
      const InputEventBlock* input = InputOf(data);
      if (input == nullptr) return 1;
      // Other keys leave before the part is tested, so they log nothing when the hook part is
      // null.
      if (input->keyHeld != kKeyUp && input->keyHeld != kKeyDown) return 1;
      if (parts_.hook == nullptr) return Unhandled(code);
      // Up uses dynamite and down fires the hook, the same two calls that right and left click
      // make.
      if (input->keyHeld == kKeyUp) {
        parts_.hook->UseDynamite();
      } else {
        parts_.hook->FireHook();
      }
      return 1;
    }
    case kEvOwnMinerFrame:
      if (parts_.seats == nullptr) return Unhandled(code);
      parts_.seats->StepOwnMiner();
      return 1;
    case kEvRandomAngle:
      // The remainder gives whole degrees from 0 to 359; a rand() of 725 gives 5.
      if (Entity* e = GetEntity(EntityOf(data))) e->SetAngle(std::rand() % 360);
      return 0;
    case kEvClockToChat:
      ShowClockInChat();
      return 1;
    // Has no break, so it runs StepWaiting just as kEvWaitingStep does.
    case kEvDebugPoint:
    // 210034 would first draw to the debug line, which the scene never makes.
    case kEvWaitingStep:
      StepWaiting();
      return 1;
    case kEvFreezeOver:
    case kEvRopeCutOver: {
      const int seat = SeatOf(data);
      if (parts_.hook == nullptr) return Unhandled(code);
      if (seat < 0) return 1;
      // Only a seat that still has its status asks for the end.
      if (code == kEvFreezeOver) {
        parts_.hook->OnFreezeTimeUp(seat);
      } else {
        parts_.hook->OnRopeCutTimeUp(seat);
      }
      return 1;
    }
    case kEvBossSync:
      if (parts_.field == nullptr) return Unhandled(code);
      parts_.field->SendBossSyncWhenPending();
      return 0;
    case kEvBossToCentre:
      if (Entity* boss = IntroBoss()) {
        // Hands kEvBossAnimate to the move as its event, and that case below starts the boss's
        // frames. The spot 390, 355 is also where Layout puts the boss in level mode 2, so a
        // change here belongs there too.
        QueueMove(boss, 0, offset_.x + kBossCentreX, offset_.y + kBossCentreY, kBossSpeed, 0, kEvBossAnimate,
                  MessageData{}, 0);
      }
      return 0;
    case kEvBossAnimate:
      // Only hero variant 0 gets the frames; the -1 makes them loop, as for the clock picture in
      // CreateHud.
      if (Entity* boss = IntroBoss(); boss != nullptr && state_.Game.HeroVariant == 0) {
        QueueFrames(boss, 0, -1, 0, 0, 0, MessageData{}, 0);
      }
      return 0;
    case kEvBossFall:
    case kEvBombStep:
    case kEvBossApproach:
      if (parts_.field == nullptr) return Unhandled(code);
      // The three codes share the null test above, and the code can equal just one of them, so one
      // step runs per event.
      if (code == kEvBossFall) parts_.field->BossFallStep();
      if (code == kEvBombStep) parts_.field->BombStep();
      if (code == kEvBossApproach) parts_.field->BossApproachStep();
      return 1;
    default:
      // 210024, 210028 and 210044 do nothing.
      return 1;
  }
}
