#pragma once
// The engine's top object for a game: a node that embeds its own world and
// screen, owns the back buffer (logical size), the debug overlay and the
// stretch buffer (device size), drains the world's queue, runs the engine's
// system commands and debug chat commands, and forwards the host's input to
// the world's router. Its host view (GameTableHost) calls the operations in a
// fixed order: attach, screen set-up, then ticks, input and paints. It is a
// member of the application and never registered in an object list.
// UI thread only.

#include <cstdint>
#include <string>

#include "engine/core/engine_core.h"
#include "engine/core/engine_object.h"
#include "engine/host/frame_surface.h"
#include "engine/host/host_input.h"

class EngineScreen;
class GameTableHost;
class BUTTONFRAME;
class DialogButton;
class InputRouter;
class ScriptInterpreter;

// The data of command 67: the button table whose animated buttons are reset.
struct ButtonFrameBlock : DataBlock {
  explicit ButtonFrameBlock(BUTTONFRAME& table) : frame(&table) {}
  BUTTONFRAME* frame;
};

// A toast or message box being built (GameBase::ShowToast), read by
// GameBase::ShowMessageBox.
struct ToastRecord {
  int flags = 0;  // 1 one "确定" button, 8 "确定" and "取消"; also the toast mode
  std::string text;  // at most 1023 bytes, cut on a character boundary
  uint32_t firstButtonCode = 0;
  uint32_t secondButtonCode = 0;
  EngineObject* buttonOwner = nullptr;
  int width = 0;
  int height = 0;
  uint32_t canvasId = 0;
  int duration = 0;  // ms
};

class GameBase : public EngineNode, public HostInput {
 public:
  GameBase();
  ~GameBase() override;

  // ---- Hooks, overridden by the game. ----
  // The host stops attaching when this returns 0.
  virtual int CheckReady() { return 1; }
  // Mouse speed 5; the logical size follows the device size.
  virtual void InitDefaults();
  virtual void OnInit() {}
  // The game sets the timer mode here.
  virtual void OnScreenInit() {}
  virtual void OnScreenReady() {}
  virtual void OnLoopStart() {}
  virtual void OnLoopStarted() {}
  // Host timers other than the frame and hover timers.
  virtual void OnTimer(uint32_t /*timerId*/) {}
  // Every queued message without target whose code is outside 31 to 96; a
  // block the handler keeps it takes, the pump frees the rest.
  virtual int OnSceneMessage(uint32_t /*code*/, MessageData& /*data*/, uint32_t /*target*/) { return 1; }
  virtual void OnCleanup() {}
  virtual void OnAutoStart() {}
  // Per-frame update before drawing.
  virtual void Update() {}
  // The shared text renderer's font: "宋体", 20 pixels, normal weight, lines wrapped.
  virtual void InitDefaultFont();
  // Dresses the toast's canvas as a box: the text on a filled, bordered,
  // draggable canvas in front of the scene.
  virtual void ShowMessageBox(ToastRecord& record);
  // 1 when it handled the text (an exact command).
  virtual int OnDebugCommand(const std::string& text);
  virtual void OnMouseLeave();
  virtual void OnMouseEnter() {}
  virtual void OnResize(int width, int height);
  // Extra drawing into the debug overlay.
  virtual void DrawOverlayExtra(PixelBuffer& /*overlay*/) {}
  virtual void OnDeveloperCommand() {}
  // Commands 91 and 92: the tip box with a button's text (a ButtonTextBlock), and its end.
  virtual int OnShowTip(MessageData& /*data*/) { return 0; }
  virtual int OnHideTip() { return 0; }
  // The scene's script engine: registered in the world, the resource
  // manager's script engine, with its three groups of built-in functions.
  virtual void CreateScriptInterpreter();
  // The screen's changed flag, cleared.
  virtual int TakeScreenChanged();

  // ---- Input from the host, in device coordinates: the router gets
  // positions at the logical size. ----
  void OnMouse(const MouseInput& input) override;
  void OnKey(KeyAction action, uint32_t key, uint32_t repeatCount, uint32_t flags) override;
  virtual void OnHoverTick(uint32_t timerId);

  // ---- Life, called by the host. ----
  void Init();
  void InitScreen(int width, int height);
  void Cleanup();
  bool IsInitialised() const { return initialised_; }

  // ---- Frame. ----
  // Drains the world's queue, then gives the music its tick.
  void PumpMessages();
  int IsFrameDue() { return core_.IsFrameDue(); }
  void Draw();
  // Copies the finished frame, at the device size, to the target at (0, 0).
  int Present(PixelBuffer& target) const;
  // The engine's own commands; they keep no data block.
  int OnSystemCommand(EngineMessage& msg);

  // ---- Sizes. ----
  void SetLogicalSize(int width, int height, int fixed);
  void SetDeviceSize(int width, int height);
  platform::Rect GetDeviceRect() const { return {0, 0, deviceWidth_, deviceHeight_}; }
  int GetLogicalWidth() const { return logicalWidth_; }
  int GetLogicalHeight() const { return logicalHeight_; }
  int GetDeviceWidth() const { return deviceWidth_; }
  int GetDeviceHeight() const { return deviceHeight_; }
  void SetViewPosition(int left, int top) {
    viewLeft_ = left;
    viewTop_ = top;
  }
  void SetFrameTime(int ms) { frameTime_ = ms; }
  int GetFrameTime() const { return frameTime_; }
  void SetMouseSpeed(int pixels) { mouseSpeed_ = pixels; }
  int GetMouseSpeed() const { return mouseSpeed_; }

  // ---- Entities and controls, with the hover checked again when the
  // picture under the cursor may have changed. ----
  void ShowEntity(Entity* entity, int shown);
  // Both return whether the entity is the hovered one.
  bool MoveEntityTo(Entity* entity, int x, int y);
  bool MoveEntityBy(Entity* entity, int dx, int dy);
  void ShowControl(ControlRecord* record, int shown);
  // A route of the router's own record (the scene routes).
  void SetMouseRoute(int event, uint32_t command, uint32_t target);
  void EdgeScroll(const InputEventBlock& block);

  // ---- Toasts. ----
  // A box with the text at (x, y) (-1000: the viewport's centre) that fades
  // in; mode 0 fades out again after `duration` and destroys itself, any
  // other mode stays until the box is destroyed.
  void ShowToast(const char* text, int mode, int duration, int x, int y, int width, int height,
                 uint32_t firstButtonCode, uint32_t secondButtonCode, EngineObject* buttonOwner);
  // The logical and device sizes and the mouse speed, as a toast.
  void ShowGameSettings();
  // The world's, the resource manager's, the sound cache's and the scripts'
  // figures, as a toast.
  void ShowStatistics();
  // A registered dialog button centred at (x, y) that sends `code` to the
  // owner (null: the scene).
  DialogButton* CreateDialogButton(uint32_t code, EngineObject* owner, int x, int y, int width, int height,
                                   int shown);
  // Each animated button of the table gets back colour 0, is enabled and
  // fires its leave route.
  void ResetAnimationControls(BUTTONFRAME& frame);

  // ---- Settings and pass-throughs. ----
  void SetHoverDelay(uint32_t ms);
  void SetFrameInterval(uint32_t ms);
  void InvalidateAll();
  void SetFullRedraw(int on);
  void SetShowFps(int on) { showFrameTime_ = on != 0; }
  void SetShowInvalidArea(int on) { showDirty_ = on != 0; }
  bool IsLogging() const { return logging_; }
  // The world's router; null before Init.
  InputRouter* GetRouter() const;
  Entity* GetEntity(uint32_t id) { return core_.GetEntity(id); }
  ControlRecord* CreateControlForEntity(uint32_t entityId, uint32_t flags) {
    return core_.CreateControlForEntity(entityId, flags);
  }
  int AttachChildEntity(Entity* parent, Entity* child, uint32_t flags) {
    return core_.AttachChildEntity(parent, child, flags);
  }
  EngineCore& World() { return core_; }
  EngineScreen& Screen() const { return *screen_; }
  // Written only while logging is on ("/logon").
  void Log(const char* text) const;
  // The view that hosts the game; null until attached.
  GameTableHost* GetHostView() const { return host_; }
  void SetHostView(GameTableHost* host) { host_ = host; }

 private:
  // One of the message box's buttons, centred at x, s above the box's bottom.
  void AddBoxButton(Entity& box, const char* caption, uint32_t code, EngineObject* owner, int x, int s);
  enum class Display { kBack, kOverlay, kStretch };

  void CreateBackBuffers();
  void ForgetScriptEngine();
  void DrawOverlay();
  const PixelBuffer& DisplayBuffer() const;
  int LookCommand(EngineMessage& msg);
  // Whether the cursor is strictly inside the entity's rotated rectangle.
  bool CursorInside(const Entity& entity) const;
  bool IsHovered(const Entity& entity) const;

  int mouseSpeed_ = 0;
  int fixedLogicalSize_ = 0;
  int logicalWidth_ = 0;
  int logicalHeight_ = 0;
  int deviceWidth_ = 0;
  int deviceHeight_ = 0;
  int viewLeft_ = 0;
  int viewTop_ = 0;
  int frameTime_ = 0;
  EngineCore core_;
  EngineScreen* screen_;
  FrameSurface back_;
  FrameSurface overlay_;
  FrameSurface stretch_;
  Display display_ = Display::kBack;
  uint32_t frameInterval_ = 0;
  bool showFrameTime_ = false;
  bool initialised_ = false;
  bool logging_ = false;
  bool showDirty_ = false;
  bool inUse_ = false;  // one user of the resource manager, from Init to Cleanup
  GameTableHost* host_ = nullptr;
  ScriptInterpreter* scriptEngine_ = nullptr;  // the one this scene handed to the resource manager
};
