#pragma once
// What the browser needs before the QApplication exists: the platform's link
// schemes registered, OpenGL contexts shared, and, for a process running as
// root, the browser's sandbox off (it refuses to start as root with it).
// InstallEngineWebViews follows once the application exists.

namespace platform {

// False from the second call of a process on: the engine starts once per
// process and cannot start again after its application has gone, so a
// program run a second time in one process (tests) goes without it.
bool PrepareWebEngine();

}  // namespace platform
