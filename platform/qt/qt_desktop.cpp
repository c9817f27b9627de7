/*
 * Carries out desktop requests through Qt, filtering addresses before the browser sees them and
 * passing GETs on to the platform's HttpGet.
 */
#include "platform/qt/qt_desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

#include "platform/qt/http_url.h"
#include "platform/qt/qt_text.h"

namespace platform {

std::optional<QUrl> BrowserUrl(std::string_view url) {
  std::optional<QUrl> parsed = ParseHttpUrl(url);
  if (parsed && !parsed->userInfo().isEmpty()) return std::nullopt;
  return parsed;
}

bool QtDesktop::OpenUrl(std::string_view url) {
  const std::optional<QUrl> address = BrowserUrl(url);
  // A refused address gives false without calling the desktop services.
  return address && QDesktopServices::openUrl(*address);
}

bool QtDesktop::SetClipboardText(std::string_view gbkText) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(ToQString(gbkText));
  return true;
}

bool QtDesktop::IsControlKeyDown() const {
  // Asks for the state at this moment, not as of the last event handled.
  return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

HttpResponse QtDesktop::HttpGet(std::string_view url, const HttpGetLimits& limits, const HttpCancelFlag* cancel) {
  // The qualifier matters: a bare HttpGet would call this method again without end.
  return platform::HttpGet(url, limits, cancel);
}

}  // namespace platform
