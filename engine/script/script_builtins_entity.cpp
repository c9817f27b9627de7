// Group 2, entities: changing, reading, binding and unbinding any entity of
// the world by id. The drawing words are in script_builtins_drawing.cpp.

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/script/script_builtins.h"
#include "engine/script/script_instance.h"
#include "engine/script/script_interpreter.h"

namespace {

// ---- "操作实体" ----

struct EntityChange {
  // The script word that selects this change; ChangeEntity compares it with the argument text in
  // full.
  std::string_view word;
  // How many arguments follow the word. ChangeEntity checks that they exist before it calls apply,
  // so apply reads them without a check of its own.
  size_t arguments;
  // `at` is the index of the first argument after the word, not of the word itself.
  void (*apply)(Entity& e, const BuiltinArgs& args, size_t at);
};

// One row per word. A row's count must equal the number of arguments its lambda reads: a lower
// count lets it read past the checked ones, a higher one swallows the next word. "删除" is no row,
// because it needs the core and the id and ends the run of words.
constexpr std::array<EntityChange, 12> kEntityChanges{{
    {"坐标", 2, [](Entity& e, const BuiltinArgs& a, size_t i) { e.MoveTo(a.Coordinate(i), a.Coordinate(i + 1)); }},
    {"位移", 2,
     [](Entity& e, const BuiltinArgs& a, size_t i) {
       // Script numbers are relative here, so each goes through BoundedDelta with the present
       // coordinate; the absolute words use Coordinate instead.
       e.MoveBy(BoundedDelta(e.GetX(), a.Int(i)), BoundedDelta(e.GetY(), a.Int(i + 1)));
     }},
    {"显示", 0, [](Entity& e, const BuiltinArgs&, size_t) { e.Show(); }},
    {"隐藏", 0, [](Entity& e, const BuiltinArgs&, size_t) { e.Hide(); }},
    {"半透明", 1, [](Entity& e, const BuiltinArgs& a, size_t i) { e.SetAlpha(a.Real(i)); }},
    {"图层", 1, [](Entity& e, const BuiltinArgs& a, size_t i) { e.SetLayer(a.Coordinate(i)); }},
    {"图层升降", 1,
     [](Entity& e, const BuiltinArgs& a, size_t i) { e.ChangeLayerBy(BoundedDelta(e.GetLayer(), a.Int(i))); }},
    {"角度", 1, [](Entity& e, const BuiltinArgs& a, size_t i) { e.SetAngle(a.Real(i)); }},
    {"旋转", 1, [](Entity& e, const BuiltinArgs& a, size_t i) { e.RotateBy(a.Real(i)); }},
    {"绕点旋转", 3,
     [](Entity& e, const BuiltinArgs& a, size_t i) {
       // The first two arguments are read as coordinates of the point, the third as a real angle.
       e.RotateAround(a.Coordinate(i), a.Coordinate(i + 1), a.Real(i + 2));
     }},
    {"宽高", 2, [](Entity& e, const BuiltinArgs& a, size_t i) { e.SetSize(a.Coordinate(i), a.Coordinate(i + 1)); }},
    {"放缩", 2,
     [](Entity& e, const BuiltinArgs& a, size_t i) {
       // Width and height are each limited against their own present value, before ResizeBy
       // changes either.
       e.ResizeBy(BoundedDelta(e.GetWidth(), a.Int(i)), BoundedDelta(e.GetHeight(), a.Int(i + 1)));
     }},
}};

// Applies a list of words to one entity, left to right, so later words see what earlier ones did.
// For the arguments id, "坐标", 10, 20, "显示" the word at 1 takes two arguments, `at` moves to 4, and
// "显示" takes none and ends the loop.
int ChangeEntity(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 2) return in.ReportCallError(&instance, kTooFewArguments);
  const uint32_t id = args.Id(0);
  Entity* entity = FindScriptEntity(in, id);
  if (entity == nullptr) return in.ReportCallError(&instance, kCallFailed);
  int status = SCRIPT_NEXT;
  // No step in the loop header: each word moves `at` past itself and its own arguments.
  for (size_t at = 1; at < args.Count();) {
    const std::string& word = args.Text(at++);
    if (word == "删除") {
      // The entity must not be touched after this, so the function returns at once, without
      // Refresh and without reading the words that follow.
      in.GetCore()->DestroyEntity(id);
      return SCRIPT_NEXT;
    }
    auto change = std::find_if(kEntityChanges.begin(), kEntityChanges.end(),
                               [&word](const EntityChange& c) { return word == c.word; });
    // Leaves the loop instead of returning, so that the Refresh below still runs for the words
    // already applied.
    if (change == kEntityChanges.end()) {
      status = in.ReportCallError(&instance, kBadArgument);
      break;
    }
    // `at` is at most Count() here, so the unsigned subtraction cannot wrap.
    if (args.Count() - at < change->arguments) {
      status = in.ReportCallError(&instance, kTooFewArguments);
      break;
    }
    change->apply(*entity, args, at);
    at += change->arguments;
  }
  // What was applied before a failure reaches the screen too.
  entity->Refresh();
  return status;
}

// ---- "读取实体" ----

std::string Flag(bool on) { return on ? "TRUE" : "FALSE"; }

struct EntityReading {
  std::string_view word;
  // Readers take the entity alone; a word that needs an argument of its own is handled in
  // ReadEntity.
  std::string (*read)(const Entity& e);
};

// "坐标" gives two values joined by a comma, the other rows one. An entity without a parent reads
// "老爸" as 0.
constexpr std::array<EntityReading, 13> kEntityReadings{{
    {"坐标", [](const Entity& e) { return IntText(e.GetX()) + "," + IntText(e.GetY()); }},
    {"左边", [](const Entity& e) { return IntText(e.GetLeft()); }},
    {"右边", [](const Entity& e) { return IntText(e.GetRight()); }},
    {"上边", [](const Entity& e) { return IntText(e.GetTop()); }},
    {"下边", [](const Entity& e) { return IntText(e.GetBottom()); }},
    {"宽度", [](const Entity& e) { return IntText(e.GetWidth()); }},
    {"高度", [](const Entity& e) { return IntText(e.GetHeight()); }},
    {"显示", [](const Entity& e) { return Flag(e.IsVisible()); }},
    {"半透明", [](const Entity& e) { return RealText(e.GetAlpha()); }},
    {"图层", [](const Entity& e) { return IntText(e.GetLayer()); }},
    {"角度", [](const Entity& e) { return RealText(e.GetAngle()); }},
    {"老爸", [](const Entity& e) { return UnsignedText(e.GetParent() != nullptr ? e.GetParent()->GetId() : 0); }},
    {"类型", [](const Entity& e) { return IntText(e.GetType()); }},
}};

// Builds one comma-separated text in the order of the words and pushes it at the end. For "坐标",
// "宽度" on an entity at 5,7 that is 30 wide the text is "5,7,30".
int ReadEntity(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 1) return in.ReportCallError(&instance, kTooFewArguments);
  const Entity* entity = FindScriptEntity(in, args.Id(0));
  if (entity == nullptr) return in.ReportCallError(&instance, kCallFailed);
  std::string values;
  for (size_t at = 1; at < args.Count();) {
    const std::string& word = args.Text(at++);
    if (!values.empty()) values += ',';
    if (word == "儿子") {
      // "儿子" takes a child index as its argument, which is why it stands outside the table; the
      // answer is the child's id.
      if (at >= args.Count()) return in.ReportCallError(&instance, kTooFewArguments);
      const Entity* child = entity->GetChild(static_cast<unsigned>(args.Int(at++)));
      if (child == nullptr) return in.ReportCallError(&instance, kCallFailed);
      values += UnsignedText(child->GetId());
      continue;
    }
    auto reading = std::find_if(kEntityReadings.begin(), kEntityReadings.end(),
                                [&word](const EntityReading& r) { return word == r.word; });
    if (reading == kEntityReadings.end()) return in.ReportCallError(&instance, kBadArgument);
    values += reading->read(*entity);
  }
  // The stack is replaced only after the last word was read without a failure, so no error path
  // here leaves half a result on it.
  instance.ClearStack();
  instance.PushValues(values);
  return SCRIPT_NEXT;
}

// ---- "绑定实体" and "解除绑定" ----

struct BindingWord {
  std::string_view word;
  uint32_t flags;
};

// What a binding without words gets. The two wider words in the table below are built on these
// constants, so a flag added here reaches both.
constexpr uint32_t kStandardBinding = kBindPosition | kBindZ | kBindAngle | kBindRefresh | kBindAlpha | kBindVisible;
// Adds clipping, size and destruction to the standard set. kBindHideRemember is not part of it, so
// even "全部" needs "记忆显示" beside it.
constexpr uint32_t kFullBinding = kStandardBinding | kBindClip | kBindSize | kBindDestroy;

constexpr std::array<BindingWord, 9> kBindingWords{{
    {"位置", kBindPosition | kBindZ | kBindAngle},
    {"半透明", kBindAlpha},
    {"显示", kBindVisible},
    {"放缩", kBindSize},
    {"刷新", kBindRefresh},
    {"删除", kBindDestroy},
    {"全部", kFullBinding},
    {"标准", kStandardBinding},
    {"记忆显示", kBindHideRemember},
}};

// Takes the parent first, then the child. Unknown words are refused before anything is attached,
// so a failed call makes no partial binding.
int BindEntity(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 2) return in.ReportCallError(&instance, kTooFewArguments);
  Entity* parent = FindScriptEntity(in, args.Id(0));
  Entity* child = FindScriptEntity(in, args.Id(1));
  if (parent == nullptr || child == nullptr) return in.ReportCallError(&instance, kCallFailed);
  // Words replace the standard set rather than add to it: "半透明" alone binds alpha but not
  // position, while "标准" with "放缩" gives the standard set plus size.
  uint32_t flags = args.Count() > 2 ? 0 : kStandardBinding;
  for (size_t at = 2; at < args.Count(); ++at) {
    const std::string& word = args.Text(at);
    auto binding = std::find_if(kBindingWords.begin(), kBindingWords.end(),
                                [&word](const BindingWord& b) { return word == b.word; });
    if (binding == kBindingWords.end()) return in.ReportCallError(&instance, kBadArgument);
    flags |= binding->flags;
  }
  // A child that is the parent or one of its ancestors is refused.
  if (in.GetCore()->AttachChildEntity(parent, child, flags) == 0) return in.ReportCallError(&instance, kCallFailed);
  return SCRIPT_NEXT;
}

int UnbindEntity(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 2) return in.ReportCallError(&instance, kTooFewArguments);
  const uint32_t parent = args.Id(0);
  if (FindScriptEntity(in, parent) == nullptr) return in.ReportCallError(&instance, kCallFailed);
  // Only the parent was looked up; the child ids are passed on as they are, and the loop goes
  // through all of them.
  for (size_t at = 1; at < args.Count(); ++at) in.GetCore()->DetachChildEntity(parent, args.Id(at));
  return SCRIPT_NEXT;
}

constexpr std::array<BuiltinEntry, 4> kEntityGroup{{
    {"操作实体", ChangeEntity},
    {"读取实体", ReadEntity},
    {"绑定实体", BindEntity},
    {"解除绑定", UnbindEntity},
}};

}  // namespace

// The drawing words get their turn only when no word of this group matched. An error from a
// matched word is returned as it is.
int ScriptInterpreter::CallEntityFunction(ScriptInstance* instance) {
  int status = CallBuiltinFrom(kEntityGroup, *this, *instance);
  if (status == SCRIPT_NOT_HANDLED) status = CallDrawingFunction(*this, *instance);
  return status;
}
