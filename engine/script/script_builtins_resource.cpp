// Group 4, resources: the resource folder and pictures loaded while the
// scene runs. Both names come from scripts and stay below their folders.

#include <array>
#include <string>

#include "engine/base/program_path.h"
#include "engine/base/text_helpers.h"
#include "engine/resource/resource_extensions.h"
#include "engine/resource/resource_manager.h"
#include "engine/script/script_builtins.h"
#include "engine/script/script_instance.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_paths.h"

namespace {

int SetFolder(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 1) return in.ReportCallError(&instance, kTooFewArguments);
  // Below the program folder; a path too long for the engine is refused too.
  if (!IsPathBelowFolder(args.Text(0)) || in.SetResourceDirectory(args.Text(0)) == 0) {
    return in.ReportCallError(&instance, kBadArgument);
  }
  return SCRIPT_NEXT;
}

// A picture registered with preload that cannot be read ends the process as
// a broken installation: a script's name must be a picture known already or
// an existing picture file.
bool IsLoadablePicture(const ScriptInterpreter& in, const std::string& name) {
  const ResourceManager& resources = *in.GetResourceManager();
  if (resources.FindImageRecord(GetFileTitle(name)) != 0) return true;
  return TypeExtensionFor(GetFileExtension(name)) == ".imge" && FileExists(resources.MakeResourcePath(name));
}

int LoadPictures(ScriptInterpreter& in, ScriptInstance& instance, const BuiltinArgs& args) {
  if (args.Count() < 1) return in.ReportCallError(&instance, kTooFewArguments);
  for (size_t i = 0; i < args.Count(); ++i) {
    const std::string& name = args.Text(i);
    if (!IsPathBelowFolder(name)) return in.ReportCallError(&instance, kBadArgument);
    if (!IsLoadablePicture(in, name) || in.EnsureImage(name.c_str(), nullptr, true) == 0) {
      return in.ReportCallError(&instance, kCallFailed);
    }
  }
  return SCRIPT_NEXT;
}

constexpr std::array<BuiltinEntry, 2> kResourceGroup{{
    {"设置资源目录", SetFolder},
    {"动态加载", LoadPictures},
}};

}  // namespace

int ScriptInterpreter::CallResourceFunction(ScriptInstance* instance) {
  return CallBuiltinFrom(kResourceGroup, *this, *instance);
}
