/*
 * Routes static calls to a single cache instance; without one, lookups give null and additions are
 * dropped.
 */
#include "src/net/TextureCache.h"

namespace KeltoProject::Models::Net {

void TextureCache::Init(int32_t capcity) {
    // A second call replaces the cache, and its entries go with it.
    _instance = std::make_unique<TextureCache>(capcity);
}

std::shared_ptr<engine::Texture> TextureCache::GetTexture(const std::string& key) {
    if (!_instance) return nullptr;
    auto* found = _instance->Get(key);
    // Copies the shared pointer, so the texture outlives a later eviction while the caller holds
    // it.
    return found ? *found : nullptr;
}

void TextureCache::AddTexture(const std::string& key, std::shared_ptr<engine::Texture> texture) {
    if (_instance) _instance->Add(key, std::move(texture));
}

void TextureCache::Reset() {
    _instance.reset();
}

void TextureCache::OnRemove(
    LRUEntity<std::string, std::shared_ptr<engine::Texture>>& removeEntity) {
    // Add reuses this node, so the reference is released here, not by destroying the node.
    removeEntity.Value.reset();
}

}  // namespace KeltoProject::Models::Net
