// Group 2, drawing: pictures onto canvases, the frames and pictures of
// picture entities, and the fill, border, text and size of canvases.

#include <algorithm>
#include <array>

#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/script/script_builtins.h"
#include "engine/script/script_instance.h"
#include "engine/script/script_interpreter.h"

namespace {

// Its low and high bytes are equal, so it reads the same in either channel order.
constexpr uint32_t kNoColour = 0xFF00FF;

// Returns a copy, because the looked-up rect ends with this call.
PictureRef Frame(const ScriptInterpreter& in, const std::string& name, int frame) {
  EngineNode::FrameRect rect;
  in.GetFrameRect(&rect, name, frame);
  return rect.picture;
}

// ---- "贴图" ----

int DrawPicture(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  // The position and the size come in pairs.
  const size_t n = args.Count();
  // Complete calls have 2, 3, 5 or at least 7 arguments: canvas and name, then the frame, x and y,
  // width and height. With 4 the y would be missing, with 6 the height. Whatever is left out reads
  // as 0.
  if (n < 2 || n == 4 || n == 6) return in.ReportCallError(&instance, kTooFewArguments);
  Entity* canvas = FindScriptEntity(in, args.Id(0), kEntityCanvas);
  if (canvas == nullptr) return in.ReportCallError(&instance, kCallFailed);
  CanvasEntity::DrawImage(*canvas, args.Coordinate(3), args.Coordinate(4), Frame(in, args.Text(1), args.Int(2)),
                          args.Coordinate(5), args.Coordinate(6), 0.0, 1.0, kNoColour);
  return SCRIPT_NEXT;
}

// ---- "操作图片" ----

int ChangePicture(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  // Argument 0 is the entity and argument 1 the operation; the rest belong to that operation,
  // which checks for itself the ones it cannot do without.
  if (args.Count() < 2) return in.ReportCallError(&instance, kTooFewArguments);
  Entity* picture = FindScriptEntity(in, args.Id(0), kEntityAnim);
  if (picture == nullptr) return in.ReportCallError(&instance, kCallFailed);
  const std::string& word = args.Text(1);
  if (word == "切帧") {
    // A relative step, 1 when none is given: from frame 3 an argument of 2 leads to 5, and a
    // negative one goes back.
    AnimEntity::SetFrame(*picture, WrapAdd(AnimEntity::GetFrame(*picture), args.Int(2, 1)));
  } else if (word == "跳帧") {
    // An absolute frame, which is 1 and not 0 when the argument is left out.
    AnimEntity::SetFrame(*picture, args.Int(2, 1));
  } else if (word == "载入") {
    if (args.Count() < 3) return in.ReportCallError(&instance, kTooFewArguments);
    const PictureRef p = Frame(in, args.Text(2), args.Int(3));
    AnimEntity::SetPicture(*picture, p.pictureId, p.sourceX, p.sourceY, p.width, p.height, kNoColour);
    picture->Refresh();
  } else if (word == "背景色") {
    if (args.Count() < 3) return in.ReportCallError(&instance, kTooFewArguments);
    AnimEntity::SetBackColor(*picture, args.Colour(2));
    picture->Refresh();
  } else if (word == "播放") {
    // These defaults stand when fewer than four arguments come or the unit is an unknown word;
    // neither case is an error.
    int mode = 0;
    int count = -1;
    if (args.Count() >= 4) {
      const std::string& unit = args.Text(2);
      if (unit == "时间" || unit == "帧数" || unit == "轮数") {
        // "帧数" with 12 gives mode 1 and count 12; "轮数" keeps mode 0 and replaces just the count.
        mode = unit == "时间" ? 2 : unit == "帧数" ? 1 : 0;
        count = args.Int(3);
      }
    }
    // Playing starts from the frame the entity shows now, not from the first.
    in.QueueFrames(picture, mode, count, AnimEntity::GetFrame(*picture), 0, 0, MessageData(), 0);
  } else {
    // Unlike an unknown word in ChangeCanvas, this is no reported error: the call counts as one
    // that this group does not know.
    return SCRIPT_NOT_HANDLED;
  }
  return SCRIPT_NEXT;
}

// ---- "操作平面" ----

struct CanvasChange {
  // One sub-word of "操作平面". ChangeCanvas makes sure that `arguments` values exist from index `at`
  // on before it calls apply.
  std::string_view word;
  size_t arguments;
  // False when an argument is out of range.
  bool (*apply)(const ScriptInterpreter& in, Entity& canvas, const BuiltinArgs& args, size_t at);
};

bool ResizeCanvas(const ScriptInterpreter&, Entity& canvas, const BuiltinArgs& a, size_t i) {
  const int width = a.Int(i);
  const int height = a.Int(i + 1);
  // Refused before the canvas is touched, so it keeps its old size when either side is above 4096.
  if (width > kScriptCanvasSideLimit || height > kScriptCanvasSideLimit) return false;
  CanvasEntity::Resize(canvas, width, height);
  return true;
}

// The number in each row must match what its function reads, since ChangeCanvas both checks and
// skips by it. Too small a number would have the leftover arguments taken for the next word.
constexpr std::array<CanvasChange, 6> kCanvasChanges{{
    {"宽高", 2, ResizeCanvas},
    {"底色", 1,
     [](const ScriptInterpreter&, Entity& c, const BuiltinArgs& a, size_t i) {
       CanvasEntity::SetFillColor(c, a.Colour(i));
       return true;
     }},
    {"背景色", 1,
     [](const ScriptInterpreter&, Entity& c, const BuiltinArgs& a, size_t i) {
       CanvasEntity::SetBackColor(c, a.Colour(i));
       return true;
     }},
    {"边界色", 1,
     [](const ScriptInterpreter&, Entity& c, const BuiltinArgs& a, size_t i) {
       CanvasEntity::DrawBorder(c, a.Colour(i));
       return true;
     }},
    {"文字", 3,
     [](const ScriptInterpreter&, Entity& c, const BuiltinArgs& a, size_t i) {
       CanvasEntity::DrawText(c, a.Coordinate(i), a.Coordinate(i + 1), a.Text(i + 2));
       return true;
     }},
    {"贴图", 4,
     [](const ScriptInterpreter& in, Entity& c, const BuiltinArgs& a, size_t i) {
       // Passes 0 for width and height, as the "贴图" built-in does when its size is left out.
       CanvasEntity::DrawImage(c, a.Coordinate(i), a.Coordinate(i + 1), Frame(in, a.Text(i + 2), a.Int(i + 3)), 0, 0,
                               0.0, 1.0, kNoColour);
       return true;
     }},
}};

int ChangeCanvas(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 2) return in.ReportCallError(&instance, kTooFewArguments);
  Entity* canvas = FindScriptEntity(in, args.Id(0), kEntityCanvas);
  if (canvas == nullptr) return in.ReportCallError(&instance, kCallFailed);
  // One call can carry several changes, applied at once and in order, so an error in a later one
  // does not undo those before it. For id, "底色", 255, "文字", 10, 20, "abc" the words are found at 1
  // and 3, and the loop ends at 7.
  for (size_t at = 1; at < args.Count();) {
    const std::string& word = args.Text(at++);
    auto change = std::find_if(kCanvasChanges.begin(), kCanvasChanges.end(),
                               [&word](const CanvasChange& c) { return word == c.word; });
    if (change == kCanvasChanges.end()) return in.ReportCallError(&instance, kBadArgument);
    // The subtraction cannot wrap: at was below Count() before the word was taken, so it is now at
    // most equal to it.
    if (args.Count() - at < change->arguments) return in.ReportCallError(&instance, kTooFewArguments);
    if (!change->apply(in, *canvas, args, at)) return in.ReportCallError(&instance, kBadArgument);
    at += change->arguments;
  }
  return SCRIPT_NEXT;
}

// "贴图" is a function name here and a sub-word in kCanvasChanges; the two take their arguments in
// different orders.
constexpr std::array<BuiltinEntry, 3> kDrawingGroup{{
    {"贴图", DrawPicture},
    {"操作图片", ChangePicture},
    {"操作平面", ChangeCanvas},
}};

}  // namespace

int CallDrawingFunction(ScriptInterpreter& interpreter, ScriptInstance& instance) {
  return CallBuiltinFrom(kDrawingGroup, interpreter, instance);
}
