#pragma once
// The two root classes of everything that lives in an engine world. An object
// has no id of its own: its world knows it by the control id of its record.
//
// Registration, always in this order: construct; EngineCore::AddObject (the
// world's object list owns it from then on); SetCore; EngineCore::CreateControl;
// store the record in the object and the object as the record's owner;
// OnAttached. EngineCore::RegisterObject performs these steps.

#include <cstdint>
#include <string_view>

#include "engine/core/apply.h"
#include "engine/core/engine_message.h"
#include "engine/core/input_event_block.h"
#include "engine/core/picture_ref.h"
#include "engine/core/pixel_buffer.h"

class EngineCore;
class ControlRecord;
class Entity;
class EngineScreen;
class ResourceManager;
class ScriptInterpreter;
class TextRenderer;
struct EngineImage;
struct ResourceRecord;

class EngineObject {
 public:
  EngineObject() = default;
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() = default;

  // Frees data blocks the object owns; the world calls it just before deleting it.
  virtual void ReleaseData() {}
  // Tears down without freeing the object.
  virtual void Destruct() {}
  // A message of the world. A receiver that keeps the data block takes it
  // (msg->data.Take()); the dispatcher frees what is left.
  virtual int OnMessage(EngineMessage* /*msg*/) { return 1; }
  virtual void SetCore(EngineCore* world) { core = world; }
  // Called once when registration is complete.
  virtual void OnAttached() {}

  EngineCore* GetCore() const { return core; }
  ControlRecord* GetControl() const { return control; }
  void SetControl(ControlRecord* record) { control = record; }

 protected:
  EngineCore* core = nullptr;
  ControlRecord* control = nullptr;
};

class EngineNode : public EngineObject {
 public:
  // Removes the object from its world and deletes it; it must not be used afterwards.
  virtual void Destroy();
  // Both go to the world's input router, which overrides them.
  virtual void SetCursorByName(const char* name);
  virtual void SetCursorById(uint32_t resourceId);

  // 0 without record.
  uint32_t GetControlId() const;
  // 0 without record or entity.
  uint32_t GetEntityId() const;
  // The owner of a control id, null when no record has that id.
  EngineObject* GetObjectById(uint32_t controlId) const;
  // The owner of the world's router control.
  EngineNode* GetInputRouter() const;
  // The router as the deliverer of scene routes; null without router.
  SceneRouteSink* GetSceneRouteSink() const;

  // ---- Scene facade: thin builders over the world, its screen and the
  // resource manager. Unless noted, a timed action has level 2, goes through
  // AddApplyFromAction with a chain id and AddApply without, and a step of 0
  // or less means the world's frame interval. Each returns the new Apply id,
  // 0 when refused (a null entity, an entity without sprite, no world).
  // The members that need the engine's own screen or the render layer's
  // entities (the screen calls, lines, canvases, the screen shake and the
  // shared text renderer) are defined in engine/facade, above core and render.

  uint32_t QueueMove(Entity* entity, uint32_t chain, int x, int y, int speed, int step, uint32_t code,
                     MessageData data, uint32_t target);
  // Without a chain, the entity's earlier Applies up to level 3 are dropped first.
  uint32_t QueueMoveAccelerated(Entity* entity, uint32_t chain, int x, int y, int speed, int speedCap,
                                int acceleration, double growth, int step, uint32_t code, MessageData data,
                                uint32_t target, int destroy);
  uint32_t QueueWait(uint32_t ms, uint32_t code, MessageData data, uint32_t target, uint32_t chain);
  // Its message goes out after one step, or when its place in the chain or Event is reached.
  uint32_t QueueNotify(int step, uint32_t code, MessageData data, uint32_t target, uint32_t chain);
  // The message is sent count + 1 times.
  uint32_t QueueRepeatMessage(int step, uint32_t code, MessageData data, uint32_t target, int count,
                              uint32_t chain);
  // Mode 0 loops (count times, -1 endless), 1 a number of frames, 2 a time, 3 a jump to a frame.
  uint32_t QueueFrames(Entity* entity, int mode, int count, int startFrame, uint32_t chain, uint32_t code,
                       MessageData data, uint32_t target);
  uint32_t QueueDestroy(Entity* entity, uint32_t chain, uint32_t target, uint32_t code, MessageData data);
  uint32_t QueueSetVisible(Entity* entity, int visible, uint32_t chain, int step, uint32_t code,
                           MessageData data, int destroy);
  uint32_t QueueFade(Entity* entity, double alphaStep, double targetAlpha, uint32_t chain, int step,
                     uint32_t code, MessageData data, int destroy, uint32_t target);
  uint32_t QueueResize(Entity* entity, int startWidth, int startHeight, int targetWidth, int targetHeight,
                       int widthStep, int heightStep, uint32_t chain, int step, uint32_t code,
                       MessageData data, uint32_t target);
  // Nothing for a name longer than 40 bytes.
  uint32_t QueuePlaySound(const char* name, uint32_t chain, uint32_t code, MessageData data, uint32_t target);
  // Shakes a capture of the view, on a canvas in front of everything.
  uint32_t QueueScreenShake(int rangeX, int rangeY, int step, int count, uint32_t chain, uint32_t code,
                            MessageData data, uint32_t target);

  // Command records; each returns the pending count unless noted. Id 0 names
  // no Apply and chain 0 no chain: such a cancel queues nothing.
  size_t CancelEventApplies(uint32_t chain, uint32_t level, int mode);
  size_t CancelEntityApplies(uint32_t entityId, uint32_t level, int mode);
  size_t CancelApply(uint32_t applyId, uint32_t level, int mode);
  uint32_t HoldApply(uint32_t applyId, uint32_t trigger);  // 999999
  size_t StartEvent(uint32_t eventId);
  // A new Event, made the current context when the queue reaches it; its id.
  uint32_t BeginEvent();
  uint32_t BeginSequentialEvent();  // 999999
  uint32_t EndEvent();              // 999999
  uint32_t NewEvent();
  // A chain id: from the Event counter, without a record.
  uint32_t NewEventId();

  // Messages, forwarded to the world.
  int DispatchMessage(EngineMessage msg, int mode);
  int SendMessage(uint32_t code, MessageData data, uint32_t target, int mode);

  // The screen; null, or nothing done, when the world has no engine screen.
  EngineScreen* GetScreen() const;
  void ScrollViewTo(int x, int y);
  // Draws the picture centred at (x, y) into the kept background; a width or
  // height of 0 means the picture's.
  void DrawOnBackground(const PictureRef& picture, int x, int y, int width, int height, double opacity,
                        uint32_t backColour);
  void GetViewport(ScreenViewport* out) const;
  int GetScreenWidth() const;
  int GetScreenHeight() const;

  // The router's input state; null without router.
  const InputEventBlock* GetHoverState() const;

  // Resources.
  ResourceManager* GetResourceManager() const;
  // The renderer that canvases share.
  TextRenderer* GetTextRenderer() const;
  ScriptInterpreter* GetScriptInterpreter() const;
  ResourceRecord* FindResource(std::string_view fullName) const;
  EngineImage* GetImage(uint32_t id) const;
  int LoadResourceByName(std::string_view name, const char* typeExt) const;
  struct FrameRect {
    PictureRef picture;
    const uint8_t* pixels = nullptr;
  };
  // The region of frame `frame` (modulo the frame count); all zero when the
  // picture is missing or has no frames.
  void GetFrameRectById(FrameRect* out, uint32_t imageId, int frame) const;
  void GetFrameRect(FrameRect* out, std::string_view imageName, int frame) const;
  // The resource folder becomes the program folder + name + "\".
  size_t SetResourceDirectory(std::string_view name) const;
  // The entry count; a type extension (or null for all) filters by format.
  int OpenResourcePack(std::string_view path, bool preload, const char* typeExt) const;
  // Registers the file as a picture, with preload, unless a picture of that
  // name is registered already; a null path takes the name as the path and
  // its file title as the name. The picture's id.
  uint32_t EnsureImage(const char* name, const char* path, bool relative) const;
  // Registers and loads the file as a picture; a key other than 0xFF00FF
  // becomes the picture's transparent colour. The id, 0 when refused.
  uint32_t LoadKeyedImage(std::string_view path, bool preload, const char* name, uint32_t keyColour,
                          bool relative) const;
  // Loads a cursor file into the cursor table under `name`, or under the
  // file's title when the name is empty; false when the key is taken or the
  // file is no cursor.
  bool LoadCursorFile(std::string_view path, std::string_view name, bool relative) const;
  // Writes the picture as a ".pps" file; false when it cannot be encoded or written.
  bool SaveImagePps(const EngineImage& image, std::string_view path, int codingType) const;

  // Entities: created, set up by their kind, attached to the layer; all start
  // at angle 0, alpha 1 and hidden. Null without a world. Names are not kept.
  Entity* CreateLineEntity(int layer);
  // A width or height of 0 or less takes the picture's width and frame height.
  Entity* CreateImageEntity(int layer, int x, int y, uint32_t pictureId, int sourceX, int sourceY, int width,
                            int height);
  Entity* CreateNamedImageEntity(int layer, int x, int y, uint32_t pictureId, int sourceX, int sourceY,
                                 int width, int height, const char* name, uint32_t backColour);
  Entity* CreateEmptyEntity(int layer, const char* name);
  Entity* CreateCanvasEntity(int layer, int x, int y, int width, int height, uint32_t fillColour);
  Entity* CreateNamedCanvasEntity(int layer, int x, int y, int width, int height, uint32_t fillColour,
                                  const char* name);

 private:
  static constexpr uint32_t kActionLevel = 2;

  uint32_t StepOf(int step) const;
  uint32_t QueueAction(Entity* entity, ActionRecord action, ApplyCallback callback, uint32_t chain,
                       uint32_t flags);
  size_t QueueCommand(uint32_t code, const CommandArgs& args);
  Entity* Attach(Entity* entity, int layer);
};
