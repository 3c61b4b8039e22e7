#pragma once

#include <memory>
#include <string>

#include "engine/base/Texture.h"
#include "src/net/LRUCache.h"

namespace KeltoProject::Models::Net {

// Downloaded textures by URL. Eviction drops the cache's reference at once; the memory goes
// with it unless a holder still shares the texture, which then stays valid until released.
class TextureCache : public LRUCache<std::string, std::shared_ptr<engine::Texture>> {
  public:
    explicit TextureCache(int32_t capacity) : LRUCache(capacity) {}

    static void Init(int32_t capcity);
    // Nothing before Init.
    static std::shared_ptr<engine::Texture> GetTexture(const std::string& key);
    static void AddTexture(const std::string& key, std::shared_ptr<engine::Texture> texture);
    // Drops the instance (tests, shutdown).
    static void Reset();
    static TextureCache* Instance() { return _instance.get(); }

    void OnRemove(LRUEntity<std::string, std::shared_ptr<engine::Texture>>& removeEntity) override;

  private:
    static inline std::unique_ptr<TextureCache> _instance;
};

}  // namespace KeltoProject::Models::Net
