/*
 * Reads a script record's raw bytes through the manager and passes them as one text to its script
 * engine, where -1 counts as failure. InstallScriptLoader registers this function for kTypeScript.
 */
#include "engine/script/script_resource_loader.h"

#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "engine/script/script_interpreter.h"

bool LoadScriptResource(ResourceManager& manager, ResourceRecord& record) {
  ScriptInterpreter* engine = manager.GetScriptEngine();
  if (engine == nullptr) return false;
  std::optional<std::string> bytes = manager.ReadRaw(record.path, record.flags, record.offset, record.size);
  if (!bytes) return false;
  return engine->LoadScripts(TypedValue::FromText(*bytes)) != -1;
}

void InstallScriptLoader(ResourceManager& manager) { manager.SetTypeLoader(kTypeScript, LoadScriptResource); }
