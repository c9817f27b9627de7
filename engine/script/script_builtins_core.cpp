// The core group, always there: waiting, colours, starting scripts, the
// screen size, time stamps in the log and sound effects.

#include <array>

#include "engine/base/engine_log.h"
#include "engine/core/effect_player.h"
#include "engine/core/engine_clock.h"
#include "engine/core/engine_core.h"
#include "engine/script/script_builtins.h"
#include "engine/script/script_instance.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_paths.h"

namespace {

// Suspends the calling instance and leaves its waking to a queued MSG_SCRIPT_RESUME; argument 0 is
// handed to the queue. The instance is suspended after the queue has accepted the message,
// otherwise the call fails.
int Wait(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 1) return in.ReportCallError(&instance, kTooFewArguments);
  // Without a queued resume the instance would wait for ever.
  if (in.QueueNotify(args.Int(0), MSG_SCRIPT_RESUME, MessageData::Lend(&instance), in.GetControlId(), 0) == 0) {
    return in.ReportCallError(&instance, kCallFailed);
  }
  return SCRIPT_SUSPENDED;
}

int Colour(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 3) return in.ReportCallError(&instance, kTooFewArguments);
  // Keeps the low byte instead of clamping: 256 becomes 0 and -1 becomes 255.
  auto low = [&args](size_t i) { return static_cast<uint32_t>(args.Int(i)) & 0xFF; };
  instance.ClearStack();
  // The first argument lands in the lowest byte: 255, 128, 0 gives 255 + 128 * 256 = 33023. The
  // arguments are still readable here because args holds its own copy of the cleared stack.
  instance.PushValue(TypedValue::FromUnsigned(low(0) | low(1) << 8 | low(2) << 16));
  return SCRIPT_NEXT;
}

int RunScript(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 1) return in.ReportCallError(&instance, kTooFewArguments);
  // The started script runs on its own: its end or failure is not the caller's.
  in.RunScriptByName(args.Text(0), args.JoinFrom(1));
  return SCRIPT_NEXT;
}

int ScreenSize(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& /*args*/) {
  instance.ClearStack();
  // The width is pushed first, so the height ends on top. Clearing beforehand drops whatever the
  // call passed.
  instance.PushValue(TypedValue::FromInt(in.GetScreenWidth()));
  instance.PushValue(TypedValue::FromInt(in.GetScreenHeight()));
  return SCRIPT_NEXT;
}

int TimeStamp(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 1) return in.ReportCallError(&instance, kTooFewArguments);
  // The script's text is an argument of the format, not the format itself, so a percent sign in it
  // is printed as it is.
  EngineLog("%d:%s", static_cast<int>(GetLastEngineTime()), args.Text(0).c_str());
  return SCRIPT_NEXT;
}

int PlayEffect(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 1) return in.ReportCallError(&instance, kTooFewArguments);
  // Effect names are below the sound folder.
  if (!IsPathBelowFolder(args.Text(0))) return in.ReportCallError(&instance, kBadArgument);
  EngineCore* world = in.GetCore();
  // Without a world or a player the call still succeeds, so scripts run on in silence. A bad path
  // has been reported by then, whether or not there is a player.
  if (EffectPlayer* player = world != nullptr ? world->GetSoundPlayer() : nullptr) {
    player->PlayEffectFile(args.Text(0).c_str());
  }
  return SCRIPT_NEXT;
}

// Several words may share a handler, and case matters: "rgb" does not match. The array size must
// equal the number of rows, since a larger one would leave an entry with an empty name and a null
// handler.
constexpr std::array<BuiltinEntry, 10> kCoreGroup{{
    {"等待", Wait},
    {"WAIT", Wait},
    {"红黄绿", Colour},
    {"颜色", Colour},
    {"RGB", Colour},
    {"触发脚本", RunScript},
    {"RUNSCRIPT", RunScript},
    {"获取当前屏幕大小", ScreenSize},
    {"时间戳", TimeStamp},
    {"播放音效", PlayEffect},
}};

}  // namespace

// The instance is dereferenced here without a test, so it must not be null.
int ScriptInterpreter::CallCoreFunction(ScriptInstance* instance) {
  return CallBuiltinFrom(kCoreGroup, *this, *instance);
}
