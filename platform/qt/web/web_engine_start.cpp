#include "platform/qt/web/web_engine_start.h"

#include <unistd.h>

#include <QCoreApplication>

#include <cstdlib>

#include "platform/qt/web/web_link_schemes.h"

namespace platform {

void PrepareWebEngine() {
  RegisterWebLinkSchemes();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // A setting the user made is kept.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
}

}  // namespace platform
