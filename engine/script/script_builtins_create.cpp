// Group 1: canvases and picture entities, made on the control layer far
// outside the view until the script places them.

#include <array>

#include "engine/core/entity.h"
#include "engine/script/script_builtins.h"
#include "engine/script/script_instance.h"
#include "engine/script/script_interpreter.h"

namespace {

constexpr int kCreateLayer = 4;
// Lies within kScriptCoordinateLimit, so BoundedDelta still allows the way into view: from -100000
// to 50 is a change of 100050.
constexpr int kParkedAt = -100000;
constexpr uint32_t kNoColour = 0xFF00FF;

// Shared ending of both creators. On success the new entity's id replaces the arguments on the
// stack; on failure the stack is left as it was and kCallFailed is reported.
int Created(ScriptInterpreter& in, ScriptInstance& instance, const Entity* entity) {
  if (entity == nullptr) return in.ReportCallError(&instance, kCallFailed);
  instance.ClearStack();
  instance.PushValue(TypedValue::FromUnsigned(entity->GetId()));
  return SCRIPT_NEXT;
}

int CreateCanvas(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 2) return in.ReportCallError(&instance, kTooFewArguments);
  const int width = args.Int(0);
  const int height = args.Int(1);
  // Checked before anything is created: at 4 bytes a pixel, the largest canvas of 4096 x 4096
  // already takes 64 MiB. The colour is optional and falls back to kNoColour.
  if (width > kScriptCanvasSideLimit || height > kScriptCanvasSideLimit) {
    return in.ReportCallError(&instance, kBadArgument);
  }
  return Created(
      in, instance,
      in.CreateNamedCanvasEntity(kCreateLayer, kParkedAt, kParkedAt, width, height, args.Colour(2, kNoColour), ""));
}

int CreatePicture(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 1) return in.ReportCallError(&instance, kTooFewArguments);
  EngineNode::FrameRect frame;
  // The frame number is optional and reads as 0 when left out. The lookup fills in the picture
  // together with its source position and size, which then become those of the entity.
  in.GetFrameRect(&frame, args.Text(0), args.Int(1));
  const PictureRef& p = frame.picture;
  return Created(in, instance,
                 in.CreateNamedImageEntity(kCreateLayer, kParkedAt, kParkedAt, p.pictureId, p.sourceX, p.sourceY,
                                           p.width, p.height, "", kNoColour));
}

constexpr std::array<BuiltinEntry, 2> kCreateGroup{{
    {"创建平面", CreateCanvas},
    {"创建图片", CreatePicture},
}};

}  // namespace

int ScriptInterpreter::CallCreateFunction(ScriptInstance* instance) {
  return CallBuiltinFrom(kCreateGroup, *this, *instance);
}
