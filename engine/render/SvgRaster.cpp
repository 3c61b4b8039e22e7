/*
 * Draws an SVG through librsvg and Cairo into a texture's own pixels, with a raster cache in
 * front. Rasterise reads the file's bytes first, because the cache key is made from them; only
 * when the cache has no picture are those same bytes parsed, measured and rendered, and the result
 * is given to the cache before it is returned. IntrinsicSize parses from the path and does not use
 * the cache.
 */
#include "engine/render/SvgRaster.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/base/Files.h"
#include "engine/render/Handles.h"
#include "engine/render/RasterCache.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("svg " + file.string() + ": " + reason);
}

SvgHandlePtr Open(const std::filesystem::path& file) {
    ErrorPtr error;
    SvgHandlePtr handle(rsvg_handle_new_from_file(file.c_str(), ErrorOut(error)));
    if (!handle) Fail(file, MessageOf(error, "cannot be read"));
    return handle;
}

// The file's bytes, already read for the cache key, parsed without reading the file again;
// references inside it still resolve against the file's own place.
SvgHandlePtr Open(const std::filesystem::path& file, const std::string& bytes) {
    const GObjectPtr<GFile> base(g_file_new_for_path(file.c_str()));
    // The stream borrows the bytes without copying them, so they must outlive it; the synchronous
    // parse below ends before this function returns.
    const GObjectPtr<GInputStream> stream(
        g_memory_input_stream_new_from_data(bytes.data(), gssize(bytes.size()), nullptr));
    ErrorPtr error;
    SvgHandlePtr handle(rsvg_handle_new_from_stream_sync(
        stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, ErrorOut(error)));
    if (!handle) Fail(file, MessageOf(error, "cannot be read"));
    return handle;
}

SvgRaster::Size SizeOf(RsvgHandle* handle, const std::filesystem::path& file) {
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height,
                                         &hasViewBox, &viewBox);
    SvgRaster::Size size;
    if (hasViewBox) {
        size = {viewBox.width, viewBox.height};
    } else {
        gdouble w = 0, h = 0;
        // Returns false for sizes with no pixel value, such as percentages; size then stays 0 x 0
        // and is rejected below.
        if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) size = {w, h};
    }
    // Negated comparisons, so a NaN is rejected as well as zero and negative sizes.
    if (!(size.width > 0) || !(size.height > 0))
        Fail(file, "no size (neither viewBox nor width and height)");
    return size;
}

// What else decides the pixels besides the file and the size.
std::string DrawingVariant(SvgRaster::Fit fit) {
    // The librsvg version is read at run time, so the variant changes with the installed library
    // even when file and size do not.
    return std::to_string(int(fit)) + " rsvg " + std::to_string(rsvg_major_version) + "." +
           std::to_string(rsvg_minor_version) + "." + std::to_string(rsvg_micro_version);
}

}  // namespace

SvgRaster::Size SvgRaster::IntrinsicSize(const std::filesystem::path& file) {
    SvgHandlePtr handle = Open(file);
    return SizeOf(handle.get(), file);
}

std::shared_ptr<Texture> SvgRaster::Rasterise(const std::filesystem::path& file, int width,
                                              int height, Fit fit) {
    if (width <= 0 || height <= 0) {
        Fail(file, "pixel size " + std::to_string(width) + "x" + std::to_string(height));
    }
    // A picture drawn before, by this or an earlier run, is read instead of drawn.
    const RasterCache cache = RasterCache::ForApp();
    std::string bytes, key;
    try {
        bytes = ReadFileBytes(file);
    } catch (const std::exception&) {
        Open(file);  // names the reason as the drawing library sees it
        // Reached only if the library could open the file after all; the read error then goes on
        // to the caller.
        throw;
    }
    key = RasterCache::Key(bytes, width, height, DrawingVariant(fit));
    if (auto kept = cache.Find(key)) return kept;
    SvgHandlePtr handle = Open(file, bytes);
    const Size size = SizeOf(handle.get(), file);

    auto texture = std::make_shared<Texture>(width, height);
    const SurfacePtr surface = SurfaceOver(*texture);
    const ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    double sx = width / size.width;
    double sy = height / size.height;
    if (fit == Fit::Cover) {
        sx = sy = std::max(sx, sy);
        // The offset is in pixels because it is set before the scale. A 100 x 50 drawing in 200 x
        // 200 gets scale max(2, 4) = 4 and offset (-100, 0), losing 100 pixels on the left and
        // right.
        cairo_translate(cr, (width - size.width * sx) / 2, (height - size.height * sy) / 2);
    }
    cairo_scale(cr, sx, sy);
    const RsvgRectangle viewport{0, 0, size.width, size.height};
    ErrorPtr error;
    if (!rsvg_handle_render_document(handle.get(), cr, &viewport, ErrorOut(error)))
        Fail(file, MessageOf(error, "cannot be drawn"));
    // Pending drawing must reach the texture's memory before the cache reads it.
    cairo_surface_flush(surface.get());
    cache.Keep(key, *texture);
    return texture;
}

}  // namespace engine
