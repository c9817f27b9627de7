/*
 * Builds the shared renderer when the resource manager holds none; one whose Init failed is stored
 * too and not started again here.
 */
#include <memory>

#include "engine/render/text_renderer.h"
#include "engine/resource/resource_manager.h"

TextRenderer& SharedTextRenderer() {
  ResourceManager& manager = GetResourceManager();
  if (manager.GetTextRenderer() == nullptr) {
    ResourceManager::TextRendererPtr renderer(new TextRenderer, [](TextRenderer* r) { delete r; });
    renderer->Init();
    manager.SetTextRenderer(std::move(renderer));
  }
  return *manager.GetTextRenderer();
}
