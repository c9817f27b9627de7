#pragma once
// The world of one scene: its screen, its entities by id, the control records
// that give engine objects their identity, the timed actions and their Events,
// the message queue, the registered objects, the id counters and the frame
// gate. Nothing is shared between worlds. UI thread only.

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>

#include "engine/core/apply.h"
#include "engine/core/control_record.h"
#include "engine/core/effect_player.h"
#include "engine/core/engine_message.h"
#include "engine/core/engine_object.h"
#include "engine/core/entity.h"
#include "engine/core/sprite_screen.h"

class EngineCore {
 public:
  // The world owns its screen; without one its entities attach to no layer.
  explicit EngineCore(std::unique_ptr<SpriteScreen> screen = nullptr);
  ~EngineCore();
  EngineCore(const EngineCore&) = delete;
  EngineCore& operator=(const EngineCore&) = delete;

  SpriteScreen* GetScreen() const { return screen_.get(); }

  // Entities. CreateEntity returns the world's copy, or null for an unknown
  // type code; the name is not kept.
  Entity* CreateEntity(int typeCode, const char* name, int x, int y, int width, int height,
                       double angle, int z, int visible, double alpha);
  Entity* GetEntity(uint32_t id);
  void DestroyEntity(uint32_t id);
  int AttachChildEntity(Entity* parent, Entity* child, uint32_t flags);
  int DetachChildEntity(uint32_t parentId, uint32_t childId);

  size_t GetEntityCount() const { return entities_.size(); }
  size_t GetControlCount() const { return controls_.size(); }
  size_t GetObjectCount() const { return objects_.size(); }
  size_t GetMessageCount() const { return queue_.size(); }
  // Active Applies plus Events.
  size_t GetApplyCount() const { return active_.size() + events_.size(); }

  // Controls.
  ControlRecord* CreateControl();
  ControlRecord* CreateControlForEntity(uint32_t entityId, uint32_t flags);
  int BindControl(ControlRecord* record, Entity* entity, uint32_t flags);
  int UnbindControl(ControlRecord* record);
  int AddChildControl(ControlRecord* parent, ControlRecord* child);
  int AddChildControlById(uint32_t parentId, uint32_t childId);
  ControlRecord* GetControl(uint32_t id);
  int DeleteControl(uint32_t id);
  void DeleteAllControls();

  // Focus: only entities on layer 4 hold it.
  void SetFocus(uint32_t controlId);
  void KillFocus(uint32_t controlId);
  uint32_t GetFocusObject();
  // Stores the keyboard-focus control id and returns the previous one.
  uint32_t SetCaptureControl(uint32_t controlId);
  uint32_t GetCaptureControl() const { return captureControl_; }

  // Messages. Mode 0 delivers a message with a target at once; SendMessage
  // queues for modes 1 and 2, DispatchMessage only for mode 1.
  int PostMessage(uint32_t code, MessageData data);
  int SendMessage(uint32_t target, uint32_t code, MessageData data, int mode);
  int DispatchMessage(EngineMessage msg, int mode);
  // The oldest message; {0, none, 0} when the queue is empty.
  EngineMessage PopMessage();
  // Drops the queued messages that lend `block`: it is about to be freed.
  void DropMessagesLending(const DataBlock* block);
  // The scene's handling of the destroy commands 93, 94 and 95: the id in
  // the data is looked up now, so a target that died meanwhile is skipped.
  // The id block is used up here, whatever the scene's handler then returns.
  void RunDestroyCommand(EngineMessage& msg);

  // Objects: the list owns every registered object.
  template <class T>
  T* AddObject(std::unique_ptr<T> object) {
    T* raw = object.get();
    objects_.push_back(std::move(object));
    return raw;
  }
  // Deletes the object when it is in the list; an object that is not (a
  // member of another object) is left to its holder.
  void RemoveObject(EngineObject* object);
  // The whole registration protocol; returns the registered object.
  template <class T>
  T* RegisterObject(std::unique_ptr<T> object) {
    T* raw = AddObject(std::move(object));
    raw->SetCore(this);
    ControlRecord* record = CreateControl();
    raw->SetControl(record);
    record->owner = raw;
    raw->OnAttached();
    return raw;
  }

  void SetRouterId(uint32_t controlId) { routerId_ = controlId; }
  uint32_t GetRouterId() const { return routerId_; }

  // Frame gate.
  void SetFrameInterval(uint32_t ms) { frameInterval_ = ms; }
  uint32_t GetFrameInterval() const { return frameInterval_; }
  int IsFrameDue();
  uint32_t GetNow() const { return now_; }
  // Draws the screen at the time "now" into the host's buffer; the screen's
  // result, negative when nothing changed (or there is no screen).
  int Render(PixelBuffer& host) { return screen_ ? screen_->RenderFrame(now_, host) : -1; }

  // Timed actions. AddApply returns the new Apply's id, or 0 when a target is
  // given that is unknown or has no sprite; AddApplyFromAction also refuses a
  // chain id that the Event counter has not given out yet.
  uint32_t AddApply(uint32_t targetId, ActionRecord action, ApplyCallback callback, uint32_t chain,
                    uint32_t flags, uint32_t trigger, uint32_t level);
  uint32_t AddApplyFromAction(uint32_t targetId, ActionRecord action, ApplyCallback callback,
                              uint32_t chain, uint32_t flags, uint32_t trigger, uint32_t level);
  // Queues a command record; returns the pending count.
  size_t PostApplyRecord(Apply record);
  // One pass; 0 when nothing is active after activation.
  int RunApplies();
  bool HasPendingWork() const { return !active_.empty() || !pending_.empty(); }
  bool EntityHasApplies(uint32_t entityId) const;
  void CancelAllApplies();
  void CancelApplyById(uint32_t id, uint32_t level, int mode);
  void CancelEntityApplies(uint32_t entityId, uint32_t level, int mode);
  void CancelEventApplies(uint32_t chain, uint32_t level, int mode);
  void HoldApplyById(uint32_t id, uint32_t trigger);
  void HoldEntityApplies(uint32_t entityId, uint32_t trigger);
  int ResumeEntityApplies(uint32_t entityId);
  void WakeApplyById(uint32_t id);
  void WakeEventApply(uint32_t chain);
  size_t GetPendingApplyCount() const { return pending_.size(); }

  // Events.
  uint32_t NewEvent();
  // A new id from the Event counter without a record: a chain id.
  uint32_t AllocEventId();
  void StartEvent(uint32_t id);
  void CompleteEvent(uint32_t id);
  void ChainEvent(uint32_t first, uint32_t second);
  void AddChildEvent(uint32_t parent, uint32_t child);
  uint32_t GetEventPendingCount(uint32_t id) const;
  uint32_t GetEventPrevious(uint32_t id) const;
  uint32_t GetEventParent(uint32_t id) const;
  bool HasEvent(uint32_t id) const { return events_.count(id) != 0; }
  uint32_t SetEventContext(uint32_t id);
  uint32_t GetEventContext() const { return currentContext_; }
  void SetLastEventContext(uint32_t id) { lastContext_ = id; }
  uint32_t GetLastEventContext() const { return lastContext_; }

  // The sound player that timed actions play through; null plays nothing.
  void SetSoundPlayer(std::unique_ptr<EffectPlayer> player) { sound_ = std::move(player); }
  EffectPlayer* GetSoundPlayer() const { return sound_.get(); }

  // Ends everything in the world; the id counters keep their values.
  void Clear();

 private:
  // The Apply and Event counters warn above this and go on counting.
  static constexpr uint32_t kCounterWarning = 2000000000;

  uint32_t NextApplyId();
  uint32_t NextEventId();
  void ActivatePendingApplies();
  void ActivateApply(Apply apply);
  void RunCommand(const Apply& command);
  void SequentialContext();
  void StartEventFrom(uint32_t id, std::set<uint32_t>& started);
  bool IsApplyDue(ActionRecord& action) const;
  void FinishApply(Apply& apply);
  void RestartApply(Apply& apply);
  void CancelApply(Apply& apply, int mode);
  void CancelTargetApplies(uint32_t entityId);
  void DropControl(uint32_t id);
  void UnbindEntity(Entity* entity);

  std::unique_ptr<SpriteScreen> screen_;
  std::map<uint32_t, Entity> entities_;
  std::map<uint32_t, ControlRecord> controls_;
  std::list<Apply> active_;
  std::list<Apply> pending_;
  std::map<uint32_t, Event> events_;
  std::deque<EngineMessage> queue_;
  uint32_t entityCounter_ = 0;
  uint32_t applyCounter_ = 0;
  uint32_t eventCounter_ = 0;
  uint32_t controlCounter_ = 0;
  uint32_t captureControl_ = 0;
  uint32_t now_ = 0;
  uint32_t frameInterval_ = 40;
  uint32_t lastFrame_ = 0;
  uint32_t currentContext_ = 0;
  uint32_t lastContext_ = 0;
  uint32_t routerId_ = 0;
  std::unique_ptr<EffectPlayer> sound_;
  std::set<uint32_t> destroying_;  // entities whose destruction is under way
  bool walking_ = false;           // a pass is walking the active list
  // Last member: objects go first when the world is destroyed.
  std::list<std::unique_ptr<EngineObject>> objects_;
};
