#pragma once
// The platform's own link schemes ("lqfold:", "lqfnew:", "lqfapp:") as the
// browser must know them so that their navigations reach the web view's
// veto instead of the system's handler of unknown protocols.

namespace platform {

// Before the QApplication exists, once per process.
void RegisterWebLinkSchemes();

}  // namespace platform
