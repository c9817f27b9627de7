/*
 * Runs the game host's life cycle around one core and its screen. Init registers the input router
 * and script interpreter, InitScreen settles the sizes and builds the surfaces, and Cleanup takes
 * everything down again. Drawing uses the logical size and the stretch buffer the device size; the
 * two differ only when the logical size is fixed.
 */
#include "engine/host/game_base.h"

#include "engine/base/engine_log.h"
#include "engine/host/game_table_host.h"
#include "engine/host/input_router.h"
#include "engine/render/engine_screen.h"
#include "engine/render/text_renderer.h"
#include "engine/resource/resource_manager.h"
#include "engine/script/script_interpreter.h"

namespace {

constexpr uint32_t kDefaultFrameInterval = 30;
constexpr int kDefaultMouseSpeed = 5;

}  // namespace

GameBase::GameBase() : core_(std::make_unique<EngineScreen>()) {
  // The cast holds because the core was just built with an EngineScreen. The core owns the screen;
  // screen_ only borrows it.
  screen_ = static_cast<EngineScreen*>(core_.GetScreen());
}

GameBase::~GameBase() {
  ForgetScriptEngine();
  // Whoever ends without Cleanup still gives the resource manager back.
  if (inUse_) ::GetResourceManager().Release();
}

void GameBase::InitDefaults() {
  mouseSpeed_ = kDefaultMouseSpeed;
  fixedLogicalSize_ = 0;
  logicalWidth_ = logicalHeight_ = 0;
  deviceWidth_ = deviceHeight_ = 0;
}

void GameBase::Init() {
  Log("GameBase系统初始化开始...");
  SetCore(&core_);
  InputRouter* router = core_.RegisterObject(std::make_unique<InputRouter>());
  core_.SetRouterId(router->GetControlId());
  CreateScriptInterpreter();
  SetFrameInterval(kDefaultFrameInterval);
  screen_->SetDrawMode(1);
  screen_->SetBackgroundMode(4);
  InitDefaultFont();
  // The flag pairs one BeginUse with one Release, however often Init runs and whether Cleanup or
  // the destructor ends the use.
  if (!inUse_) {
    ::GetResourceManager().BeginUse();
    inUse_ = true;
  }
  showFrameTime_ = false;
}

void GameBase::CreateScriptInterpreter() {
  ScriptInterpreter* scripts = core_.RegisterObject(std::make_unique<ScriptInterpreter>());
  ::GetResourceManager().SetScriptEngine(scripts);
  scripts->EnableCreateFunctions();
  scripts->EnableEntityFunctions();
  scripts->EnableResourceFunctions();
  scriptEngine_ = scripts;
}

void GameBase::ForgetScriptEngine() {
  // The world deletes its interpreter: the manager must not keep it.
  ResourceManager& resources = ::GetResourceManager();
  // The manager is cleared only if it still holds this game's interpreter, so one set by somebody
  // else stays.
  if (scriptEngine_ != nullptr && resources.GetScriptEngine() == scriptEngine_) resources.SetScriptEngine(nullptr);
  scriptEngine_ = nullptr;
}

void GameBase::InitDefaultFont() {
  TextRenderer& text = SharedTextRenderer();
  text.SelectFont(20, 400, "宋体", 0, 0);
  // Reading the style back first keeps its other fields while wrapping is turned on.
  TextStyle style = text.GetStyle();
  style.wrap = 1;
  text.SetStyle(style);
}

void GameBase::InitScreen(int width, int height) {
  Log("GameBase初始化屏幕...");
  deviceWidth_ = width;
  deviceHeight_ = height;
  // With a fixed 800 by 600, a 1920 by 1080 device still gets 800 by 600 back buffers; otherwise
  // the logical size follows the device.
  if (fixedLogicalSize_) {
    if (logicalWidth_ == 0 || logicalHeight_ == 0) EngineLog("%s", "警告，0值初始化逻辑屏幕!");
  } else {
    logicalWidth_ = width;
    logicalHeight_ = height;
  }
  screen_->InitDevice(32, logicalWidth_, logicalHeight_);
  CreateBackBuffers();
  SetDeviceSize(width, height);
  initialised_ = true;
  Log("GameBase图形引擎初始化完毕...!");
}

void GameBase::CreateBackBuffers() {
  back_.Create(logicalWidth_, logicalHeight_);
  overlay_.Create(logicalWidth_, logicalHeight_);
  screen_->AddDirtyRect(0, 0, deviceWidth_, deviceHeight_);
  // A negative result means nothing was drawn, and display_ then keeps its value.
  if (core_.Render(back_.Buffer()) >= 0) display_ = Display::kBack;
}

void GameBase::SetDeviceSize(int width, int height) {
  deviceWidth_ = width;
  deviceHeight_ = height;
  stretch_.Create(width, height);
  // The new stretch buffer is blank: the next frame draws everything into it.
  if (initialised_) screen_->InvalidateAll();
}

void GameBase::OnResize(int width, int height) {
  SetDeviceSize(width, height);
  // With a fixed logical size only the stretch buffer depends on the window, so the back buffers
  // stay.
  if (fixedLogicalSize_) return;
  logicalWidth_ = width;
  logicalHeight_ = height;
  CreateBackBuffers();
}

// Without fixed, the width and height passed in are ignored in favour of the device size. Before
// InitScreen the values are only stored, and a fixed size is picked up there.
void GameBase::SetLogicalSize(int width, int height, int fixed) {
  fixedLogicalSize_ = fixed;
  logicalWidth_ = fixed ? width : deviceWidth_;
  logicalHeight_ = fixed ? height : deviceHeight_;
  if (initialised_) CreateBackBuffers();
}

void GameBase::Cleanup() {
  // The order matters: the hook runs while the world still exists, the timers stop before it is
  // cleared, and the manager drops the interpreter before Clear deletes it.
  OnCleanup();
  if (host_ != nullptr) host_->KillTimers();
  ForgetScriptEngine();
  core_.Clear();
  if (inUse_) {
    ::GetResourceManager().Release();
    inUse_ = false;
  }
  back_.Release();
  overlay_.Release();
  // The surfaces are gone: nothing may draw or route input any more.
  initialised_ = false;
  Log("GameBase系统清理完毕...!");
}

void GameBase::Log(const char* text) const {
  if (logging_) EngineLog("%s", text);
}

// The interval is held here and in the core; setting it through this method keeps them equal.
void GameBase::SetFrameInterval(uint32_t ms) {
  frameInterval_ = ms;
  core_.SetFrameInterval(ms);
}

void GameBase::InvalidateAll() { screen_->InvalidateAll(); }

void GameBase::SetFullRedraw(int on) { screen_->SetFullRedraw(on); }

int GameBase::TakeScreenChanged() { return screen_->TakeScreenChanged(); }
