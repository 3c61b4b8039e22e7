/*
 * Draws an SVG through librsvg and Cairo straight into the pixel memory of a new Texture. Both
 * public calls start the same way: Open parses the file into an owned handle, and SizeOf finds the
 * drawing's size in user units. Rasterise then maps that size onto the requested pixels and
 * renders. A file that cannot be read, sized or drawn ends in Fail, which throws; no state is kept
 * between calls.
 */
#include "engine/render/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// An RsvgHandle is a reference-counted GObject, so it is released with an unref, not with delete.
struct HandleDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, HandleDeleter>;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("svg " + file.string() + ": " + reason);
}

HandlePtr Open(const std::filesystem::path& file) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        // Copied before g_error_free releases the message; Fail throws, so nothing after it could
        // free the error.
        const std::string reason = error ? error->message : "cannot be read";
        if (error) g_error_free(error);
        Fail(file, reason);
    }
    return HandlePtr(handle);
}

SvgRaster::Size SizeOf(RsvgHandle* handle, const std::filesystem::path& file) {
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height,
                                         &hasViewBox, &viewBox);
    SvgRaster::Size size;
    // The viewBox wins over width and height: a 24 x 24 viewBox in a file 48 wide still gives 24 x
    // 24.
    if (hasViewBox) {
        size = {viewBox.width, viewBox.height};
    } else {
        gdouble w = 0, h = 0;
        if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) size = {w, h};
    }
    // Written as a negation so that NaN is refused along with zero and negative sizes; Rasterise
    // divides by both numbers.
    if (!(size.width > 0) || !(size.height > 0))
        Fail(file, "no size (neither viewBox nor width and height)");
    return size;
}

}  // namespace

SvgRaster::Size SvgRaster::IntrinsicSize(const std::filesystem::path& file) {
    HandlePtr handle = Open(file);
    return SizeOf(handle.get(), file);
}

std::shared_ptr<Texture> SvgRaster::Rasterise(const std::filesystem::path& file, int width,
                                              int height, Fit fit) {
    if (width <= 0 || height <= 0) {
        Fail(file, "pixel size " + std::to_string(width) + "x" + std::to_string(height));
    }
    HandlePtr handle = Open(file);
    const Size size = SizeOf(handle.get(), file);

    auto texture = std::make_shared<Texture>(width, height);
    // ARGB32 rows are always width * 4 bytes, so Cairo draws straight into the texture.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(texture->Pixels()),
                                            CAIRO_FORMAT_ARGB32, width, height, texture->Stride());
    cairo_t* cr = cairo_create(surface);
    double sx = width / size.width;
    double sy = height / size.height;
    if (fit == Fit::Cover) {
        // The larger factor covers both sides: 100 x 50 into 200 x 200 gives 2 and 4, so 4 is
        // used, the drawing becomes 400 x 200 and shifts by -100 across. The shift comes before
        // the scale, so it counts in pixels.
        sx = sy = std::max(sx, sy);
        cairo_translate(cr, (width - size.width * sx) / 2, (height - size.height * sy) / 2);
    }
    cairo_scale(cr, sx, sy);
    const RsvgRectangle viewport{0, 0, size.width, size.height};
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
    // Context and surface go before the result is checked, so the throw below leaks neither.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!ok) {
        const std::string reason = error ? error->message : "cannot be drawn";
        if (error) g_error_free(error);
        Fail(file, reason);
    }
    return texture;
}

}  // namespace engine
