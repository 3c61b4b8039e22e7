#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Texture.h"

namespace engine {

// Rasterised pictures kept on disk between runs, keyed by the drawing's own bytes and the pixel
// size: a start reads the finished picture (a plain copy of its pixels) instead of drawing the
// SVG again. It is only ever a shortcut: anything wrong with an entry is a miss, and a failed
// write costs nothing but the next start's time.
class RasterCache {
  public:
    explicit RasterCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // The folder under the app's cache folder (it follows --data-dir).
    static RasterCache ForApp();
    // The name of a drawing of `source` at a pixel size; `variant` tells apart ways of drawing
    // the same source (the fit, the drawing library's version).
    static std::string Key(std::string_view source, int width, int height, std::string_view variant);

    // The picture kept under `key`, or null.
    std::shared_ptr<Texture> Find(const std::string& key) const;
    void Keep(const std::string& key, const Texture& picture) const;

    // Entries kept; the oldest go first (a picture a size is a few megabytes).
    static constexpr size_t kMaxEntries = 16;

  private:
    std::filesystem::path File(const std::string& key) const;
    void Prune() const;

    std::filesystem::path _folder;
};

}  // namespace engine
