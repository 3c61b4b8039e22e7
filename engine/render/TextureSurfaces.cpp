/*
 * Keeps Cairo surfaces for textures in two maps, one at full size and one scaled. GetScaled builds
 * a missing copy from the surface Get returns, so a scaled request can fill both maps. Entries are
 * keyed by the texture's address but hold it only weakly, so each hit is checked against the live
 * texture, and Sweep clears out what has expired.
 */
#include "engine/render/TextureSurfaces.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<Texture> Tint(const Texture& source, uint32_t rgb) {
    auto out = std::make_unique<Texture>(source.Width(), source.Height());
    const uint32_t tr = (rgb >> 16) & 0xff, tg = (rgb >> 8) & 0xff, tb = rgb & 0xff;
    const uint32_t* in = source.Pixels();
    uint32_t* px = out->Pixels();
    for (size_t i = 0, n = size_t(source.Width()) * source.Height(); i < n; ++i) {
        // Alpha is kept and the divisions round down: a channel of 200 with a tint of 128 gives
        // 25600 / 255 = 100.
        const uint32_t p = in[i];
        // Premultiplied channels times the tint stay premultiplied.
        const uint32_t r = ((p >> 16) & 0xff) * tr / 255;
        const uint32_t g = ((p >> 8) & 0xff) * tg / 255;
        const uint32_t b = (p & 0xff) * tb / 255;
        px[i] = (p & 0xff000000u) | r << 16 | g << 8 | b;
    }
    return out;
}

}  // namespace

cairo_surface_t* TextureSurfaces::GetScaled(const std::shared_ptr<const Texture>& texture,
                                            uint32_t tintRgb, int width, int height) {
    // Drops the top byte, so tints that differ only there share one entry.
    tintRgb &= 0xffffff;
    const ScaledKey key{texture.get(), tintRgb, width, height};
    auto it = _scaled.find(key);
    if (it != _scaled.end()) {
        if (it->second.texture.lock() == texture) {
            it->second.used = true;
            return it->second.surface.get();
        }
        _scaled.erase(it);
    }
    cairo_surface_t* source = Get(texture, tintRgb);
    SurfacePtr scaled(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        const ContextPtr context(cairo_create(scaled.get()));
        cairo_t* cr = context.get();
        cairo_scale(cr, double(width) / texture->Width(), double(height) / texture->Height());
        cairo_set_source_surface(cr, source, 0, 0);
        // The filter samples past the edges; repeating the border pixels keeps the copy's rim from
        // fading into transparency.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    }
    cairo_surface_t* surface = scaled.get();
    // Starts as used, so a new copy outlasts the next sweep.
    _scaled.emplace(key, ScaledEntry{texture, std::move(scaled), true});
    return surface;
}

cairo_surface_t* TextureSurfaces::Get(const std::shared_ptr<const Texture>& texture,
                                      uint32_t tintRgb) {
    tintRgb &= 0xffffff;
    const Key key{texture.get(), tintRgb};
    auto it = _entries.find(key);
    if (it != _entries.end()) {
        // Same address but a new texture: the old one was freed and the memory reused.
        if (it->second.texture.lock() == texture) return it->second.surface.get();
        _entries.erase(it);
    }
    Entry entry;
    entry.texture = texture;
    // White would multiply each channel by 255 / 255, so no copy is made.
    if (tintRgb != 0xffffff) entry.tinted = Tint(*texture, tintRgb);
    // Cairo only reads these pixels.
    entry.surface = SurfaceOver(entry.tinted ? std::as_const(*entry.tinted) : *texture);
    cairo_surface_t* surface = entry.surface.get();
    _entries.emplace(key, std::move(entry));
    return surface;
}

void TextureSurfaces::Sweep() {
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        // A copy drawn before one sweep has its flag cleared there, and goes at the following
        // sweep unless GetScaled asked for it in between.
        if (!it->second.used || it->second.texture.expired()) {
            it = _scaled.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = _entries.begin(); it != _entries.end();) {
        // Full-size entries carry no used flag: they stay as long as their texture lives, drawn or
        // not.
        if (it->second.texture.expired()) {
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
