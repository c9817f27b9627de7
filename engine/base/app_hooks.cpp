/*
 * Passes the engine's requests to one process-wide hooks object and falls back to headless
 * behaviour while none is installed.
 */
#include "engine/base/app_hooks.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Atomic for the pointer only: the installed object must outlive any call that has already loaded
// it.
std::atomic<EngineAppHooks*> g_hooks{nullptr};

}  // namespace

void InstallEngineAppHooks(EngineAppHooks* hooks) { g_hooks.store(hooks); }

bool GetMainWindowVisible() {
  // Loaded once, so the null test and the call see the same pointer.
  EngineAppHooks* hooks = g_hooks.load();
  return hooks != nullptr && hooks->IsMainWindowVisible();
}

void ShowEngineMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) {
  if (EngineAppHooks* hooks = g_hooks.load()) hooks->ShowMessageBox(text, caption, icon);
}

void ExitEngineProcess(int code) {
  if (EngineAppHooks* hooks = g_hooks.load()) {
    hooks->ExitProcess(code);
    // A hook that returns hands control back to the caller; std::exit is not reached.
    return;
  }
  std::exit(code);
}

void ShowLastError(const std::string& text) {
  // Read before anything else, since later calls may overwrite errno.
  int error = errno;
  // The untranslated text: a translated one would follow the locale's
  // encoding, not GBK.
  const char* what = strerrordesc_np(error);
  if (what == nullptr) what = "Unknown error";
  ShowEngineMessageBox(text + " 由于以下错误而失败: " + what, "错误", MessageBoxIcon::kError);
}
