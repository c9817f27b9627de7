#pragma once
// The names the program asked the resource manager and the sound library for
// and did not find. The test program is linked with the lookups wrapped
// (-Wl,--wrap, see CMakeLists.txt), so every call from outside the manager's
// own files passes through a recorder.

#include <string>
#include <vector>

// Full names ("<name>.imge") or paths, GBK, in the order they were missed.
const std::vector<std::string>& MissedLookups();
void ClearMissedLookups();
