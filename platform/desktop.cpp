/*
 * Holds one process-wide pointer in an atomic, so threads can read it without locking.
 */
#include "platform/desktop.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<Desktop*> g_desktop{nullptr};

}  // namespace

void InstallDesktop(Desktop* desktop) { g_desktop.store(desktop); }

Desktop* GetDesktop() { return g_desktop.load(); }

}  // namespace platform
