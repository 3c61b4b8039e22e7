#pragma once

#include <cairo.h>
#include <glib-object.h>

#include <memory>
#include <string>

#include "engine/base/Texture.h"

typedef struct _RsvgHandle RsvgHandle;

namespace engine {

// Owners for the objects of the C drawing libraries: each is freed once, by whoever holds it,
// on every way out of a scope, a throw included.

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;
using SvgHandlePtr = GObjectPtr<RsvgHandle>;
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

// Hands a call's `GError**` out-parameter a slot, and gives what lands there to `owner` at the
// end of the full expression: `if (!call(..., ErrorOut(error))) Report(error);`.
class ErrorOut {
  public:
    explicit ErrorOut(ErrorPtr& owner) : _owner(owner) {}
    ErrorOut(const ErrorOut&) = delete;
    ErrorOut& operator=(const ErrorOut&) = delete;
    ~ErrorOut() { _owner.reset(_error); }
    operator GError**() { return &_error; }

  private:
    ErrorPtr& _owner;
    GError* _error = nullptr;
};

// The error's message, or `otherwise` when the call gave none.
inline std::string MessageOf(const ErrorPtr& error, const char* otherwise) {
    return error ? error->message : otherwise;
}

// A Cairo image surface drawing straight into a texture's pixels (ARGB32 rows are always
// width * 4 bytes). The texture must outlive it.
inline SurfacePtr SurfaceOver(Texture& texture) {
    return SurfacePtr(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(texture.Pixels()), CAIRO_FORMAT_ARGB32, texture.Width(),
        texture.Height(), texture.Stride()));
}
// For reading only: Cairo's API is not const, so nothing must draw into this one.
inline SurfacePtr SurfaceOver(const Texture& texture) {
    return SurfaceOver(const_cast<Texture&>(texture));
}

}  // namespace engine
