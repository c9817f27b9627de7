/*
 * Does the browser set-up that must precede the QApplication, once per process.
 */
#include "platform/qt/web/web_engine_start.h"

#include <unistd.h>

#include <QCoreApplication>

#include <atomic>
#include <cstdlib>

#include "platform/qt/web/web_link_schemes.h"

namespace platform {

bool PrepareWebEngine() {
  static std::atomic<bool> prepared{false};
  // The exchange tests and sets in one step, so of two racing calls just one goes on.
  if (prepared.exchange(true)) return false;
  RegisterWebLinkSchemes();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // A setting the user made is kept.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  return true;
}

}  // namespace platform
