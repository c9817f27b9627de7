#pragma once
// What a rich text box needs from the desktop it runs on: the browser, the
// clipboard, the Ctrl key and picture bodies by address. The platform layer
// installs one; without it links stay closed, the clipboard is left alone and
// pictures by address do not load.

#include <optional>
#include <string>
#include <string_view>

class RichTextDesktop {
 public:
  virtual ~RichTextDesktop() = default;
  // Starts the browser with the address as its one argument (never through a
  // shell). Only addresses that pass IsOpenableUrl get here.
  virtual void OpenInBrowser(std::string_view url) = 0;
  // Replaces the clipboard's text (GBK); false when the clipboard could not
  // be opened, which leaves it unchanged.
  virtual bool SetClipboardText(std::string_view gbkText) = 0;
  virtual bool IsControlKeyDown() const = 0;
  // The body of an HTTP GET of the address on the calling thread; nothing
  // when the download failed or was short.
  virtual std::optional<std::string> FetchUrl(std::string_view url) = 0;
};

// Not owned; null uninstalls.
void InstallRichTextDesktop(RichTextDesktop* desktop);
RichTextDesktop* GetRichTextDesktop();
