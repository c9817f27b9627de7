#pragma once
// What the browser needs before the QApplication exists, once per process:
// the platform's link schemes registered, OpenGL contexts shared, and, for a
// process running as root, the browser's sandbox off (it refuses to start
// as root with it). InstallEngineWebViews follows once the application exists.

namespace platform {

void PrepareWebEngine();

}  // namespace platform
