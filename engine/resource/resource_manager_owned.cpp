// The blocks the manager frees for others.

#include <algorithm>

#include "engine/resource/resource_manager.h"

void ResourceManager::AddOwnedBlock(OwnedBlock block) { ownedBlocks_.push_back(block); }

size_t ResourceManager::GetOwnedBytes() const {
  size_t bytes = 0;
  for (const OwnedBlock& block : ownedBlocks_) bytes += block.size;
  return bytes;
}

std::optional<size_t> ResourceManager::ReleaseListedBlock(const void* pointer) {
  auto it = std::find_if(ownedBlocks_.begin(), ownedBlocks_.end(),
                         [pointer](const OwnedBlock& block) { return block.pointer == pointer; });
  if (it == ownedBlocks_.end()) return std::nullopt;
  const OwnedBlock block = *it;
  // Unlinked before it is freed: a deleter may hand back blocks of its own.
  ownedBlocks_.erase(it);
  block.deleter(block.pointer);
  return block.size;
}

void ResourceManager::FreeOwnedBlocks() {
  while (!ownedBlocks_.empty()) ReleaseListedBlock(ownedBlocks_.back().pointer);
}
