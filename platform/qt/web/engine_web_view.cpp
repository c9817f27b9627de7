#include "platform/qt/web/engine_web_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include "platform/qt/qt_text.h"

namespace platform {
namespace {

// Navigations of the platform's schemes are always vetoed first; a request
// that reaches the profile anyway is refused.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

void InstallSchemeHandlers(QWebEngineProfile* profile) {
  for (const char* name : kWebLinkSchemes) {
    if (profile->urlSchemeHandler(name) == nullptr) profile->installUrlSchemeHandler(name, new RefusingSchemeHandler(profile));
  }
}

std::string UrlText(const QUrl& url) { return FromQString(url.toString(QUrl::FullyEncoded)); }

// The page asks the owner before each navigation. A vetoed navigation ends
// as a stopped load, which is no error.
class VetoPage : public QWebEnginePage {
 public:
  explicit VetoPage(QObject* parent) : QWebEnginePage(parent) {
    connect(this, &QWebEnginePage::loadingChanged, this, &VetoPage::OnLoading);
  }
  void SetEvents(WebViewEvents* events) { events_ = events; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    return events_ == nullptr || !events_->OnBeforeNavigate2(UrlText(url));
  }

 private:
  void OnLoading(const QWebEngineLoadingInfo& info) {
    if (events_ == nullptr) return;
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadSucceededStatus:
        events_->OnDocumentComplete(UrlText(info.url()));
        break;
      case QWebEngineLoadingInfo::LoadFailedStatus:
        events_->OnNavigateError(UrlText(info.url()), info.errorCode());
        break;
      default:
        break;
    }
  }

  WebViewEvents* events_ = nullptr;
};

}  // namespace

EngineWebView::EngineWebView(QWidget* parent) : view_(new QWebEngineView(parent)) {
  auto* page = new VetoPage(view_);
  InstallSchemeHandlers(page->profile());
  view_->setPage(page);
}

EngineWebView::~EngineWebView() { delete view_.data(); }

void EngineWebView::SetEvents(WebViewEvents* events) {
  if (view_) static_cast<VetoPage*>(view_->page())->SetEvents(events);
}

void EngineWebView::Navigate(std::string_view url, std::string_view headers, std::string_view postData) {
  if (!view_) return;
  QWebEngineHttpRequest request(QUrl(ToQString(url)));
  for (const QString& line : ToQString(headers).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
    const qsizetype colon = line.indexOf(u':');
    if (colon > 0) request.setHeader(line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toUtf8());
  }
  if (!postData.empty()) {
    request.setMethod(QWebEngineHttpRequest::Post);
    request.setPostData(QByteArray(postData.data(), qsizetype(postData.size())));
  }
  view_->load(request);
}

void EngineWebView::ClickLinksByText(std::string_view text) {
  if (!view_) return;
  // The text goes into the script as a JSON string, so no quote of it can end the literal.
  const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{ToQString(text)}).toJson(QJsonDocument::Compact));
  // In a world of its own, so that the page's scripts cannot change what it calls.
  view_->page()->runJavaScript(
      QStringLiteral("(function(t){for(const a of Array.from(document.links)){if(a.innerText===t)a.click();}})(") +
          literal + QStringLiteral("[0]);"),
      QWebEngineScript::ApplicationWorld);
}

void InstallEngineWebViews() {
  InstallWebViewMaker([](QWidget* parent) { return std::make_unique<EngineWebView>(parent); });
}

}  // namespace platform
