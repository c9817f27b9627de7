#pragma once
// The ".script" resource loader: hands a record's whole text to the
// manager's script engine.

class ResourceManager;
struct ResourceRecord;

// False without a script engine, when the bytes cannot be read or when the
// engine refuses a block. The record keeps no object.
bool LoadScriptResource(ResourceManager& manager, ResourceRecord& record);
// Plugs LoadScriptResource in as the manager's loader of script records.
void InstallScriptLoader(ResourceManager& manager);
