#pragma once
// A chat scene attached to a host whose window records what it is asked,
// with the fake clock, a visible main window and a scratch program folder.

#include <gtest/gtest.h>

#include <vector>

#include "engine/host/window_scene_host.h"
#include "platform/thread_queue.h"
#include "tests/engine/host/host_fixture.h"

namespace chattest {

class ChatSceneTest : public HostTest {
 protected:
  void RunFor(int ms) {
    for (int i = 0; i < ms; ++i) {
      clock->Advance(1);
      queue.RunOnce();
    }
  }

  platform::ThreadQueue queue;
  RecordingSceneWindow window;
  // Each test declares its scene and then its WindowSceneHost, so that the
  // host goes first.
};

}  // namespace chattest
