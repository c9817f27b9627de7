/*
 * Decodes cursor files into shared pictures and keeps them in cursors_ by key. LoadCursor only
 * adds entries and FindCursor only reads them, so a key keeps its first picture until the full
 * release.
 */
#include "engine/base/whole_file.h"
#include "engine/resource/resource_manager.h"

ResourceManager::CursorHandle ResourceManager::LoadCursor(std::string_view filePath, std::string_view key,
                                                          bool relative) {
  std::string path = relative ? MakeResourcePath(filePath) : std::string(filePath);
  // Checking the key first spares reading and decoding the file for a duplicate. A caller that
  // wants the existing picture must use FindCursor.
  if (path.empty() || cursors_.find(key) != cursors_.end()) return nullptr;
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return nullptr;
  std::optional<platform::CursorPicture> cursor = platform::DecodeCursorFile(*bytes);
  if (!cursor) return nullptr;
  CursorHandle handle = std::make_shared<const platform::CursorPicture>(std::move(*cursor));
  cursors_.emplace(std::string(key), handle);
  return handle;
}

ResourceManager::CursorHandle ResourceManager::FindCursor(std::string_view key) const {
  auto it = cursors_.find(key);
  return it == cursors_.end() ? nullptr : it->second;
}
