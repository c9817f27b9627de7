/*
 * Registers the link schemes with path syntax, meaning a scheme followed by a path, with no host
 * part.
 */
#include "platform/qt/web/web_link_schemes.h"

#include <QWebEngineUrlScheme>

#include "platform/qt/web/engine_web_view.h"

namespace platform {

void RegisterWebLinkSchemes() {
  for (const char* name : kWebLinkSchemes) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

}  // namespace platform
